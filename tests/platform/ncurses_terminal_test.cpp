// The terminal backend on a pseudo-terminal: what it sends, the keys it
// reads, its answers to resizes, signals and a hang-up, and the terminal
// given back at the end.
#include "platform/terminal/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "pseudo_terminal.h"

namespace px3 {
namespace {

using testing::PseudoTerminal;

// xterm leaves the alternate screen with this.
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// Holds one backend on one pseudo-terminal, with the grid a test draws into. The members are
// declared so that the terminal is destroyed first, before the pseudo-terminal, the signal watch
// and the clock it was built on.
class NcursesTerminalTest : public ::testing::Test {
 protected:
  void Open(const char* type = "xterm-256color", int columns = 80, int rows = 25,
            bool interruptAsks = false) {
    // This replaces any earlier pseudo-terminal, so a test that opens twice resets the terminal
    // first, or the old backend would lose its streams while still alive.
    pty.emplace(columns, rows);
    // The watch is made once and kept over later calls, until a test resets it.
    if (!signals) signals.emplace(clock.notifyFd());
    terminal.emplace(clock,
                     TerminalDevice{pty->input(), pty->output(), type, &*signals, interruptAsks});
  }

  void Write(int x, int y, std::string_view cp437, std::uint8_t attr = 0x1E) {
    // Positions count from 1. The cast matters for bytes above 0x7F, which are negative where char
    // is signed.
    for (char c : cp437) grid.at(x++, y) = Cell{static_cast<std::uint8_t>(c), attr};
  }

  // Reads keys until `count` codes came or nothing came for a while.
  std::vector<int> Keys(std::size_t count) {
    std::vector<int> codes;
    // The limit of 3000 ms applies to each wait, not to the whole call. The inner loop empties the
    // queue, so more than `count` codes can come back, and an unexpected extra key then shows up
    // in the comparison.
    while (codes.size() < count &&
           clock.WaitFor(3000, [&] { return terminal->KeyWaiting(); })) {
      while (terminal->KeyWaiting()) codes.push_back(terminal->TakeKey());
    }
    return codes;
  }

  RealClock clock;
  std::optional<SignalWatch> signals;
  std::optional<PseudoTerminal> pty;
  std::optional<NcursesTerminal> terminal;
  ScreenGrid grid{80, 25};
  CursorState cursor;
};

TEST_F(NcursesTerminalTest, DrawsCodePage437AsUnicodeAndSendsOnlyWhatChanged) {
  Open();  // starts with a blank screen
  // Opening has already drawn every cell once, 80 x 25 = 2000, so later counts are taken relative
  // to this.
  const std::uint64_t blank = terminal->cellsDrawn();
  EXPECT_EQ(blank, 80u * 25u);
  Write(1, 1, "\xC9\xCD\xBB S\x82lection \xB0\xB1\xB2 \x18\x19");
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("╔═╗ Sélection ░▒▓ ↑↓")) << pty->Output();
  // The text is 20 cells long, its three spaces included; é is one byte in the code page and one
  // cell, though two bytes in the output.
  EXPECT_EQ(terminal->cellsDrawn(), blank + 20);

  // The rest of the first drawing has to be out before the buffer is cleared, or late bytes of it
  // would look like unchanged cells sent again.
  pty->Settle();
  pty->ClearOutput();
  grid.at(40, 12) = Cell{'X', 0x4F};
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("X"));
  EXPECT_EQ(terminal->cellsDrawn(), blank + 21);
  pty->Settle();
  EXPECT_EQ(pty->Output().find("lection"), std::string::npos) << "unchanged cells were sent again";

  // Presenting the same grid again must draw nothing.
  terminal->Present(grid, cursor);
  EXPECT_EQ(terminal->cellsDrawn(), blank + 21);
}

// A hidden cursor is left where the drawing ends, not sent back to its
// place after every present; a visible one goes to its place.
TEST_F(NcursesTerminalTest, OnlyAVisibleCursorIsMovedToItsPlace) {
  Open();
  const struct {
    std::uint16_t shape;
    bool placed;
  } cases[] = {{kHiddenCursorShape, false}, {kDefaultCursorShape, true}, {kHiddenCursorShape, false}};
  std::uint8_t letter = 'A';
  for (const auto& c : cases) {
    pty->Settle();
    pty->ClearOutput();
    // A new letter each round makes sure there is something to draw, and its cell is far from 5,5,
    // so a move to 5;5 can only come from the cursor.
    grid.at(40, 12) = Cell{letter++, 0x4F};
    terminal->Present(grid, CursorState{5, 5, c.shape});
    pty->Settle();
    EXPECT_EQ(pty->Output().find("\x1b[5;5H") != std::string::npos, c.placed) << pty->Output();
  }
}

TEST_F(NcursesTerminalTest, KeysArriveAsPcCodes) {
  Open();
  // Up, F1, F10, Home, Del, PgDn, Enter, é, Backspace, then Esc on its own.
  pty->Type("\x1bOA\x1bOP\x1b[21~\x1bOH\x1b[3~\x1b[6~\r\xC3\xA9\x7f");
  // With nothing behind it, this Esc becomes a key only once the parser's delay has run out, and
  // Keys waits long enough for that.
  pty->Type("\x1b");
  // An extended key arrives as two codes, 0 and then its scan code: six of them make 12, and the
  // four plain keys bring the total to 16.
  EXPECT_EQ(Keys(16), (std::vector<int>{0, 72, 0, 59, 0, 68, 0, 71, 0, 83, 0, 81, 13, 130, 8, 27}));
}

TEST_F(NcursesTerminalTest, KeysInFormsTheTerminfoEntryDoesNotListStillCount) {
  Open("xterm-256color");
  // Home and F1 as PuTTY sends them, a start of paste, Ctrl-Up, the Linux
  // console's F1, Alt-x, then x.
  pty->Type("\x1b[1~\x1b[11~\x1b[200~\x1b[1;5A\x1b[[A\x1bxx");
  // The start of paste and Alt-x give nothing, which leaves four extended keys and the final x: 4
  // x 2 + 1 = 9 codes.
  EXPECT_EQ(Keys(9), (std::vector<int>{0, 71, 0, 59, 0, 72, 0, 59, 'x'}));
}

TEST_F(NcursesTerminalTest, CtrlSIsAKeyAndFlowControlComesBackAtTheEnd) {
  termios before{};
  {
    // The settings before Open are read from a pseudo-terminal of their own, because Open creates
    // its device and starts the backend in one go.
    PseudoTerminal probe;
    ASSERT_EQ(tcgetattr(fileno(probe.input()), &before), 0);
  }
  ASSERT_TRUE(before.c_iflag & IXON) << "a new pseudo-terminal has flow control on";
  Open();
  termios during{};
  ASSERT_EQ(tcgetattr(fileno(pty->input()), &during), 0);
  EXPECT_FALSE(during.c_iflag & IXON);
  pty->Type("\x13" "a\x11");  // Ctrl-S, a, Ctrl-Q
  EXPECT_EQ(Keys(3), (std::vector<int>{19, 'a', 17}));
  // Only the backend goes; the pseudo-terminal stays open so that its restored settings can be
  // read.
  terminal.reset();
  termios after{};
  ASSERT_EQ(tcgetattr(fileno(pty->input()), &after), 0);
  EXPECT_TRUE(after.c_iflag & IXON);
}

TEST_F(NcursesTerminalTest, ACharacterOutsideCodePage437RingsTheBell) {
  Open();
  pty->Settle();
  pty->ClearOutput();
  pty->Type("\xE2\x82\xAC" "a");  // the euro sign, then a
  // The euro sign leaves no code behind, not even a placeholder, so the first key to arrive is the
  // a.
  EXPECT_EQ(Keys(1), (std::vector<int>{'a'}));
  EXPECT_TRUE(pty->WaitForOutput("\a"));
}

TEST_F(NcursesTerminalTest, CtrlLDrawsTheWholeScreenAgain) {
  Open();
  Write(1, 1, "Menu");
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("Menu"));
  pty->Settle();
  pty->ClearOutput();
  const std::uint64_t before = terminal->cellsDrawn();
  pty->Type("\x0c" "a");
  EXPECT_EQ(Keys(1), (std::vector<int>{'a'})) << "Ctrl-L is no key for the program";
  // The repaint happens while keys are read, without another Present: all 2000 cells count as
  // drawn although the grid is unchanged.
  EXPECT_EQ(terminal->cellsDrawn(), before + 80 * 25);
  EXPECT_TRUE(pty->WaitForOutput("Menu")) << pty->Output();
}

TEST_F(NcursesTerminalTest, KeysTypedDuringADelayWaitForTheProgram) {
  Open();
  pty->Type("a");
  clock.Delay(50);
  ASSERT_TRUE(terminal->KeyWaiting());
  EXPECT_EQ(terminal->TakeKey(), 'a');
  EXPECT_FALSE(terminal->KeyWaiting());
}

TEST_F(NcursesTerminalTest, ColoursFollowTheTerminalType) {
  struct Case {
    const char* type;
    ColourDepth depth;
    bool monochrome;
  } cases[] = {
      {"xterm-256color", ColourDepth::kSixteen, false},
      {"linux", ColourDepth::kEight, false},
      {"xterm-mono", ColourDepth::kMonochrome, true},
  };
  for (const Case& c : cases) {
    // The old backend has to end while its pseudo-terminal still exists, since Open replaces that.
    terminal.reset();
    Open(c.type);
    EXPECT_EQ(terminal->colourScheme().depth, c.depth) << c.type;
    EXPECT_EQ(terminal->IsMonochrome(), c.monochrome) << c.type;
    EXPECT_FALSE(terminal->HasSpeaker()) << "a pseudo-terminal has no speaker";
  }
}

TEST_F(NcursesTerminalTest, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  Open("xterm-256color", 60, 20);
  Write(1, 1, "Grille");
  terminal->Present(grid, cursor);
  // These are the last characters of the notice, with the terminal's present height, so the whole
  // text has arrived when the next lines search it.
  ASSERT_TRUE(pty->WaitForOutput("x 20).")) << pty->Output();
  EXPECT_NE(pty->Output().find("Agrandissez le terminal à 80 x 25 au moins"), std::string::npos);
  EXPECT_EQ(pty->Output().find("Grille"), std::string::npos);

  pty->Resize(80, 25);
  std::raise(SIGWINCH);
  // No key is due, but this call is what acts on the resize: it draws the grid from the earlier
  // Present, with no new one needed.
  EXPECT_FALSE(terminal->KeyWaiting());
  EXPECT_TRUE(pty->WaitForOutput("Grille")) << pty->Output();
}

TEST_F(NcursesTerminalTest, KeysTypedBehindTheNoticeAreDropped) {
  Open("xterm-256color", 60, 20);
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("Agrandissez"));
  pty->Type("s\x1b[B\r");  // a blind "Sortie", Down, Enter
  // Polling while the notice is up makes the backend read these keys and drop them. If they were
  // left unread until after the resize, they would count as typed at the visible screen.
  EXPECT_FALSE(clock.WaitFor(100, [&] { return terminal->KeyWaiting(); }));
  pty->Resize(80, 25);
  std::raise(SIGWINCH);
  EXPECT_FALSE(terminal->KeyWaiting());
  pty->Type("a");
  EXPECT_EQ(Keys(1), (std::vector<int>{'a'}));
}

TEST_F(NcursesTerminalTest, ASmallTerminalIsAskedToGrowAndGivenBackItsSize) {
  Open("xterm-256color", 60, 20);
  // The request names rows before columns: 25 rows by 80 columns.
  EXPECT_TRUE(pty->WaitForOutput("\x1b[8;25;80t")) << "no window-size request";
  pty->Resize(80, 25);  // the terminal did as asked
  std::raise(SIGWINCH);
  EXPECT_FALSE(terminal->KeyWaiting());
  terminal.reset();
  EXPECT_TRUE(pty->WaitForOutput("\x1b[8;20;60t")) << "the old size was not given back";

  // One that keeps its size is not asked to change it at the end; one
  // large enough is not asked at all.
  Open("xterm-256color", 100, 20);
  // Only the height is too small, so the request keeps the 100 columns and raises the rows from 20
  // to 25.
  EXPECT_TRUE(pty->WaitForOutput("\x1b[8;25;100t"));
  terminal.reset();
  pty->Settle();
  EXPECT_EQ(pty->Output().find("\x1b[8;20;100t"), std::string::npos);
  Open();
  pty->Settle();
  EXPECT_EQ(pty->Output().find("\x1b[8;"), std::string::npos);
}

TEST_F(NcursesTerminalTest, AStopSignalEndsTheNextWaitWithItsExitCode) {
  Open();
  // The signal is raised before the wait begins, so it must be remembered and end a wait that
  // starts later.
  std::raise(SIGTERM);
  try {
    clock.Delay(10000);  // a wait that reads no keys
    FAIL() << "the wait went on";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), 128 + SIGTERM);
  }
  terminal.reset();
  EXPECT_TRUE(pty->WaitForOutput(kLeaveAlternateScreen)) << "the terminal was not given back";
  // The watch goes after the terminal, which was given a pointer to it; only then can the default
  // handler be expected back.
  signals.reset();
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the signal handler was not put back";
}

TEST_F(NcursesTerminalTest, SigintStopsAtTheNextKeyCheck) {
  Open();
  std::raise(SIGINT);
  try {
    terminal->KeyWaiting();
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    // 128 plus SIGINT's number, 2.
    EXPECT_EQ(stop.exitCode(), 130);
  }
}

TEST_F(NcursesTerminalTest, SigintCanBeARequestThatAStopStillOvertakes) {
  Open("xterm-256color", 80, 25, true);
  std::raise(SIGINT);
  // The last argument of Open turned Ctrl-C into a request, so this call notes it for
  // TakeInterrupt instead of throwing.
  EXPECT_FALSE(terminal->KeyWaiting());  // no stop, and no key either
  EXPECT_TRUE(terminal->TakeInterrupt());
  EXPECT_FALSE(terminal->TakeInterrupt());  // once per Ctrl-C
  // A stop signal behind a Ctrl-C not yet taken is not lost.
  std::raise(SIGINT);
  std::raise(SIGTERM);
  try {
    terminal->KeyWaiting();
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), 128 + SIGTERM);
  }
}

TEST_F(NcursesTerminalTest, AHungUpTerminalStopsTheProgramInsteadOfSpinning) {
  Open();
  pty->HangUp();
  try {
    clock.WaitFor(10000, [&] { return terminal->KeyWaiting(); });
    FAIL() << "the wait went on";
  } catch (const ProgramStop& stop) {
    // The test raises no signal itself; the lost terminal alone must end the wait, with the exit
    // code of a SIGHUP.
    EXPECT_EQ(stop.exitCode(), 128 + SIGHUP);
  }
}

TEST(NcursesTerminalDevice, RefusesADeviceThatIsNoTerminal) {
  RealClock clock;
  // An ordinary file stands for redirected input and output. It is closed only after the try
  // block, when no backend can still be using it.
  std::FILE* file = std::tmpfile();
  try {
    NcursesTerminal terminal(clock, TerminalDevice{file, file, "xterm", nullptr});
    FAIL() << "a file was taken for a terminal";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), kExitNoTerminal);
  }
  std::fclose(file);
}

TEST(NcursesTerminalDevice, RefusesUnusableTerminalTypesAndUndoesItsSetUp) {
  // The first type has no terminfo entry; the second has one, but it cannot position the cursor.
  for (const char* type : {"no-such-terminal", "dumb"}) {
    RealClock clock;
    PseudoTerminal pty;
    {
      SignalWatch signals(clock.notifyFd());
      try {
        NcursesTerminal terminal(clock, TerminalDevice{pty.input(), pty.output(), type, &signals});
        FAIL() << type << " was accepted";
      } catch (const ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode(), kExitNoTerminal);
        EXPECT_NE(std::string(stop.what()).find(type), std::string::npos) << stop.what();
      }
    }
    // Looked at only after the inner block, once the watch has been destroyed; the terminal's
    // constructor threw, so its destructor never ran.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << type;
  }
}

}  // namespace
}  // namespace px3

// The terminal backend on a pseudo-terminal: what it sends, the keys it
// reads, its answers to resizes, signals and a hang-up, and the terminal
// given back at the end.
#include "platform/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/stop.h"
#include "pseudo_terminal.h"

namespace px3 {
namespace {

using testing::PseudoTerminal;

// xterm leaves the alternate screen with this.
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

class NcursesTerminalTest : public ::testing::Test {
 protected:
  void Open(const char* type = "xterm-256color", int columns = 80, int rows = 25,
            bool interruptAsks = false) {
    pty.emplace(columns, rows);
    terminal.emplace(clock, TerminalDevice{pty->input(), pty->output(), type, true, interruptAsks});
  }

  void Write(int x, int y, std::string_view cp437, std::uint8_t attr = 0x1E) {
    for (char c : cp437) grid.at(x++, y) = Cell{static_cast<std::uint8_t>(c), attr};
  }

  // Reads keys until `count` codes came or nothing came for a while.
  std::vector<int> Keys(std::size_t count) {
    std::vector<int> codes;
    while (codes.size() < count &&
           clock.WaitFor(3000, [&] { return terminal->KeyWaiting(); })) {
      while (terminal->KeyWaiting()) codes.push_back(terminal->TakeKey());
    }
    return codes;
  }

  RealClock clock;
  std::optional<PseudoTerminal> pty;
  std::optional<NcursesTerminal> terminal;
  ScreenGrid grid{80, 25};
  CursorState cursor;
};

TEST_F(NcursesTerminalTest, DrawsCodePage437AsUnicodeAndSendsOnlyWhatChanged) {
  Open();  // starts with a blank screen
  const std::uint64_t blank = terminal->cellsDrawn();
  EXPECT_EQ(blank, 80u * 25u);
  Write(1, 1, "\xC9\xCD\xBB S\x82lection \xB0\xB1\xB2 \x18\x19");
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("╔═╗ Sélection ░▒▓ ↑↓")) << pty->Output();
  EXPECT_EQ(terminal->cellsDrawn(), blank + 20);

  pty->Settle();
  pty->ClearOutput();
  grid.at(40, 12) = Cell{'X', 0x4F};
  terminal->Present(grid, cursor);
  ASSERT_TRUE(pty->WaitForOutput("X"));
  EXPECT_EQ(terminal->cellsDrawn(), blank + 21);
  pty->Settle();
  EXPECT_EQ(pty->Output().find("lection"), std::string::npos) << "unchanged cells were sent again";

  terminal->Present(grid, cursor);
  EXPECT_EQ(terminal->cellsDrawn(), blank + 21);
}

TEST_F(NcursesTerminalTest, KeysArriveAsPcCodes) {
  Open();
  // Up, F1, F10, Home, Del, PgDn, Enter, é, Backspace, then Esc on its own.
  pty->Type("\x1bOA\x1bOP\x1b[21~\x1bOH\x1b[3~\x1b[6~\r\xC3\xA9\x7f");
  pty->Type("\x1b");
  EXPECT_EQ(Keys(16), (std::vector<int>{0, 72, 0, 59, 0, 68, 0, 71, 0, 83, 0, 81, 13, 130, 8, 27}));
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
  ASSERT_TRUE(pty->WaitForOutput("x 20).")) << pty->Output();
  EXPECT_NE(pty->Output().find("Agrandissez le terminal à 80 x 25 au moins"), std::string::npos);
  EXPECT_EQ(pty->Output().find("Grille"), std::string::npos);

  pty->Resize(80, 25);
  std::raise(SIGWINCH);
  EXPECT_FALSE(terminal->KeyWaiting());
  EXPECT_TRUE(pty->WaitForOutput("Grille")) << pty->Output();
}

TEST_F(NcursesTerminalTest, AStopSignalEndsTheNextWaitWithItsExitCode) {
  Open();
  std::raise(SIGTERM);
  try {
    clock.Delay(10000);  // a wait that reads no keys
    FAIL() << "the wait went on";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), 128 + SIGTERM);
  }
  terminal.reset();
  EXPECT_TRUE(pty->WaitForOutput(kLeaveAlternateScreen)) << "the terminal was not given back";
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
    EXPECT_EQ(stop.exitCode(), 130);
  }
}

TEST_F(NcursesTerminalTest, SigintCanBeARequestThatAStopStillOvertakes) {
  Open("xterm-256color", 80, 25, true);
  std::raise(SIGINT);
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
    EXPECT_EQ(stop.exitCode(), 128 + SIGHUP);
  }
}

TEST(NcursesTerminalDevice, RefusesADeviceThatIsNoTerminal) {
  RealClock clock;
  std::FILE* file = std::tmpfile();
  try {
    NcursesTerminal terminal(clock, TerminalDevice{file, file, "xterm", false});
    FAIL() << "a file was taken for a terminal";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), kExitNoTerminal);
  }
  std::fclose(file);
}

TEST(NcursesTerminalDevice, RefusesUnusableTerminalTypesAndUndoesItsSetUp) {
  for (const char* type : {"no-such-terminal", "dumb"}) {
    RealClock clock;
    PseudoTerminal pty;
    try {
      NcursesTerminal terminal(clock, TerminalDevice{pty.input(), pty.output(), type, true});
      FAIL() << type << " was accepted";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode(), kExitNoTerminal);
      EXPECT_NE(std::string(stop.what()).find(type), std::string::npos) << stop.what();
    }
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << type;
  }
}

}  // namespace
}  // namespace px3

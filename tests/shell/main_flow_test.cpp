#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text/cp437.h"
#include "scratch_dir.h"
#include "set/serial_line.h"
#include "shell/application.h"
#include "sim/simulated_radio.h"
#include "ui_fixture.h"
#include "virtual_scheduler.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

// 510 lines of zeros: a configuration file the start-up can open.
std::string BlankConfig() {
  std::string s;
  for (int i = 0; i < 510; ++i) s += "0\r\n";
  return s;
}

class MainFlowTest : public testing::UiFixture {
 protected:
  MainFlowTest() {
    dir.CopyDataFile("px3aide.hlp");
    dir.WriteFile("PROGDEF.PX3", BlankConfig());
    terminal.RecordScreens();
  }
  // Runs the program with the simulated radio set on the line.
  int RunProgram() {
    sim::SimulatedRadio radio(clock, std::make_unique<testing::VirtualScheduler>(clock));
    Application app(console, &radio);
    return app.Run();
  }
  testing::ScratchDir dir;
};

TEST_F(MainFlowTest, WelcomeHelpThenMenuBarThenSortieRestoresTheScreen) {
  terminal.Type({Key::Plain(' '), Left, Enter});  // welcome; "Sortie" by wrapping around
  EXPECT_EQ(RunProgram(), 0);
  const auto& screens = terminal.screens();
  ASSERT_EQ(screens.size(), 3u);
  const std::string& welcome = screens[0];
  EXPECT_NE(welcome.find("╔═══════════════════ AIDE ════════════════════╗"), std::string::npos);
  EXPECT_NE(welcome.find("║        Logiciel de personnalisation         ║"), std::string::npos);
  EXPECT_NE(welcome.find("Appuyez sur une touche"), std::string::npos);
  const std::string& menu = screens[1];
  EXPECT_EQ(menu.substr(0, 30), "    Personnalisa.        Fichi");
  EXPECT_NE(menu.find("\n PROGDEF.PX3   "), std::string::npos);  // status field, row 24
  EXPECT_NE(menu.find("F1: aide   ← →: déplacements   <─┘: validation"), std::string::npos);
  EXPECT_EQ(Screen(), testing::HeadlessTerminal(clock).Text());  // cleared at exit
}

// The bar is on the screen while its keyboard flush waits, not only once
// the flush is over: the key that leaves the welcome help shows it after the
// help's own flush.
TEST_F(MainFlowTest, TheMenuBarShowsAsSoonAsTheWelcomeHelpIsLeft) {
  Clock::Ms keyAt = -1, barAt = -1;
  terminal.OnKeyWait([&] {
    if (keyAt < 0) keyAt = clock.Now();  // the key that leaves the welcome help
  });
  terminal.OnPresent([&] {
    if (barAt < 0 && terminal.Row(1).find("Sortie") != std::string::npos) barAt = clock.Now();
  });
  terminal.Type({Key::Plain(' '), Left, Enter});
  EXPECT_EQ(RunProgram(), 0);
  ASSERT_GE(barAt, 0);
  EXPECT_EQ(barAt - keyAt, 100);
}

TEST_F(MainFlowTest, MissingFilesEndWithoutTheMenuAndSayWhy) {
  std::filesystem::remove(dir.path() / "PROGDEF.PX3");
  terminal.Type(Enter);
  {
    sim::SimulatedRadio radio(clock, std::make_unique<testing::VirtualScheduler>(clock));
    Application app(console, &radio);
    EXPECT_EQ(app.Run(), Application::kExitStartupFailed);
    EXPECT_EQ(app.startupProblem(),
              "PROGDEF.PX3 manque dans ce dossier ; « px3 init » le crée (puis relancez px3)");
    EXPECT_EQ(app.missingStartupFile(), "PROGDEF.PX3");
  }
  ASSERT_EQ(terminal.screens().size(), 1u);  // the welcome help is still shown
  EXPECT_NE(terminal.screens()[0].find("AIDE"), std::string::npos);

  std::filesystem::remove(dir.path() / "px3aide.hlp");
  ASSERT_EQ(mkfifo((dir.path() / "px3aide.hlp").c_str(), 0644), 0);  // never blocks the start
  dir.WriteFile("PROGDEF.PX3", BlankConfig());
  Application app(console);
  EXPECT_EQ(app.Run(), Application::kExitStartupFailed);  // no help file: no welcome, no key asked for
  EXPECT_EQ(app.startupProblem(), "impossible d'ouvrir " + (dir.path() / "px3aide.hlp").string() +
                                      " (ce n'est pas un fichier ordinaire)");
  EXPECT_EQ(terminal.screens().size(), 1u);

  // 4 GB without a line end (sparse) is no help file: refused at once.
  std::filesystem::remove(dir.path() / "px3aide.hlp");
  dir.WriteFile("px3aide.hlp", "y");
  std::filesystem::resize_file(dir.path() / "px3aide.hlp", std::uintmax_t{4} << 30);
  Application huge(console);
  EXPECT_EQ(huge.Run(), Application::kExitStartupFailed);
  EXPECT_EQ(huge.startupProblem(), "impossible d'ouvrir " + (dir.path() / "px3aide.hlp").string() +
                                       " (fichier trop grand : plus de 1048576 octets)");
  EXPECT_EQ(terminal.screens().size(), 1u);
}

TEST_F(MainFlowTest, StartFilesAreFoundWhateverTheLetterCaseOfTheirNames) {
  std::filesystem::rename(dir.path() / "PROGDEF.PX3", dir.path() / "progdef.px3");
  terminal.Type({Enter, Left, Enter});
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.screens().size(), 3u);  // welcome, menu, exit
}

TEST_F(MainFlowTest, PullDownsOpenAtTheirPositions) {
  struct Case {
    int rightPresses;
    int column;  // column of the first item's first letter, row 3
    std::string firstItem;
  };
  const Case cases[] = {{0, 7, "Divers"}, {1, 26, "Chargement"}, {2, 41, "Programmation"},
                        {3, 55, "Item non actif"}};
  for (const Case& c : cases) {
    terminal.Type(Enter);  // welcome
    for (int i = 0; i < c.rightPresses; ++i) terminal.Type(Right);
    terminal.Type({Enter, Esc, Key::Plain('S')});
    const std::size_t before = terminal.screens().size();
    EXPECT_EQ(RunProgram(), 0);
    const std::string& open = terminal.screens()[before + 2 + static_cast<std::size_t>(c.rightPresses)];
    const std::size_t row3 = open.find('\n', open.find('\n') + 1) + 1;
    const std::string line = open.substr(row3, open.find('\n', row3) - row3);
    EXPECT_NE(line.find(std::string(static_cast<std::size_t>(c.column - 2), ' ') + "│" +
                        c.firstItem),
              std::string::npos)
        << line;
  }
}

TEST_F(MainFlowTest, EepromWithoutASerialLineSaysWhyAndOpensNoMenu) {
  terminal.Type({Enter, Right, Right, Enter, Enter, Key::Plain('S')});
  Application app(console, nullptr, std::string("  port série absent"_cp));
  EXPECT_EQ(app.Run(), 0);
  const std::string& alert = terminal.screens().at(4);
  EXPECT_NE(alert.find("port série absent"), std::string::npos);
  EXPECT_EQ(alert.find("Programmation"), std::string::npos);
}

// A port that another program held at the start is tried again at the
// next "EEPROM": the first visit says it is busy, the second one connects
// once the port is free, and the port is given back when the menu closes.
TEST_F(MainFlowTest, APortBusyAtTheStartWorksOnceFreedWithoutARestart) {
  int openings = 0;
  bool openAfterMenu = false;
  const std::string busy("  port série occupé"_cp);
  set::SerialLine line({nullptr, busy, "port série occupé"}, [&] {
    if (++openings == 1) return set::OpenedDevice{nullptr, busy, "port série occupé"};
    return set::OpenedDevice{
        std::make_unique<sim::SimulatedRadio>(clock, std::make_unique<testing::VirtualScheduler>(clock))};
  });
  terminal.Type({Enter, Right, Right, Enter});  // "EEPROM": busy
  terminal.Type({Enter, Enter});                // the alert closed, "EEPROM" again
  terminal.Type(Esc);
  terminal.OnKeyWait([&] {
    if (terminal.keysLeft() == 1) openAfterMenu = line.isOpen();  // before "Sortie"
  });
  terminal.Type(Key::Plain('S'));
  Application app(console, line, "sim");
  EXPECT_EQ(app.Run(), 0);
  const auto shownAt = [&](std::string_view text) {
    const auto& screens = terminal.screens();
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int alert = shownAt("port série occupé");
  const int menu = shownAt("│Prog. défaut │");
  EXPECT_GE(alert, 0);
  EXPECT_GT(menu, alert);
  EXPECT_EQ(openings, 2);
  EXPECT_FALSE(line.isOpen());
  EXPECT_FALSE(openAfterMenu) << "the port was kept after the menu closed";
}

TEST_F(MainFlowTest, F1OnTheBarShowsTheItemsHelpRange) {
  terminal.Type({Enter, Right, F1, Enter, Key::Plain('S')});
  EXPECT_EQ(RunProgram(), 0);
  const std::string& help = terminal.screens()[3];
  EXPECT_NE(help.find("║Chargement d'une personnalisation"), std::string::npos);  // line 32
}

TEST_F(MainFlowTest, MonochromeTerminalGetsTheMonochromePalette) {
  testing::HeadlessTerminal mono(clock, true);
  Console monoConsole(mono, clock);
  mono.Type({Enter, Left, Enter});
  Application app(monoConsole);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(monoConsole.palette(), Palette::Monochrome());
}

}  // namespace
}  // namespace px3

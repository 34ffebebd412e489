// F1 through the real menus of the program: the topic of the highlighted
// item, and a help file gone while px3 runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "help/help_viewer.h"
#include "platform/text/cp437.h"
#include "scratch_dir.h"
#include "shell/application.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

class HelpMenusTest : public testing::UiFixture {
 protected:
  HelpMenusTest() {
    dir.CopyDataFile("px3aide.hlp");
    dir.CopyDataFile("PROGDEF.PX3");
    terminal.RecordScreens();
  }
  int RunProgram() {
    Application app(console);
    return app.Run();
  }
  // Line n of the shipped help file, as the window shows it.
  static std::string HelpLine(int n) {
    const HelpText text = ReadHelpLines((testing::DataDir() / kHelpFileName).string(), n, n);
    return Cp437ToUtf8(text.lines.at(0));
  }
  testing::ScratchDir dir;
};

TEST_F(HelpMenusTest, F1ShowsTheTopicOfTheHighlightedItem) {
  struct Case {
    const char* where;
    std::initializer_list<Key> keys;  // from the bar to F1
    int escapes;                      // back to the bar afterwards
    int firstLine;
  };
  const Case cases[] = {
      {"bar, Fichier", {Right, F1}, 0, 31},
      {"Personnalisa., Divers, Code d'accès", {Enter, Enter, Down, F1}, 2, 941},
      {"Personnalisa., Divers, Type de poste", {Enter, Enter, F1}, 2, 951},
      {"Personnalisa., Fonctionnalités, tempo", {Enter, Down, Down, Down, Enter, Down, Down, F1},
       2, 1321},
      {"Couleurs, Fenêtre alerte", {Right, Right, Right, Enter, Down, Down, Down, F1}, 1, 1871},
  };
  for (const Case& c : cases) {
    const std::size_t before = terminal.screens().size();
    terminal.Type(Enter);  // welcome
    terminal.Type(c.keys);
    terminal.Type(Enter);  // closes the help
    for (int i = 0; i < c.escapes; ++i) terminal.Type(Esc);
    terminal.Type(Key::Plain('S'));
    ASSERT_EQ(RunProgram(), 0) << c.where;
    const auto& screens = terminal.screens();
    const std::size_t shown = before + 1 + c.keys.size();  // the wait after F1
    ASSERT_LT(shown, screens.size()) << c.where;
    EXPECT_NE(screens[shown].find("═ AIDE ═"), std::string::npos) << c.where;
    EXPECT_NE(screens[shown].find("║" + HelpLine(c.firstLine)), std::string::npos)
        << c.where << "\n" << screens[shown];
  }
}

TEST_F(HelpMenusTest, AHelpFileGoneWhileRunningGivesAnAlertAndTheMenuGoesOn) {
  int waits = 0;
  terminal.OnKeyWait([&] {
    if (++waits == 2) std::filesystem::remove(dir.path() / kHelpFileName);
  });
  // Welcome, F1 on the bar, the alert closed, then "Fichier" still opens.
  terminal.Type({Enter, F1, Enter, Right, Enter, Esc, Key::Plain('S')});
  EXPECT_EQ(RunProgram(), 0);
  const auto& screens = terminal.screens();
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_NE(screens[2].find("  aide indisponible"), std::string::npos) << screens[2];
  EXPECT_NE(screens[5].find("│Chargement"), std::string::npos) << screens[5];
}

}  // namespace
}  // namespace px3

#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include "platform/stop.h"
#include "scratch_dir.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

class HelpViewerTest : public testing::UiFixture {
 protected:
  HelpViewerTest() {
    std::string text;
    for (int n = 1; n <= 20; ++n) text += "ligne " + std::to_string(n) + "\r\n";
    text += std::string(50, 'x') + "\r\n";  // line 21: cut at 45
    text += "suite\r\n";                     // line 22
    dir.WriteFile(kHelpFileName, text);
    terminal.RecordScreens();
  }
  testing::ScratchDir dir;
};

TEST_F(HelpViewerTest, ThirteenLinesFillTheWindowWithoutScrolling) {
  console.Write("under");
  const std::string before = Screen();
  terminal.Type(testing::key::Enter);
  ShowHelpLines(console, 10, 22);
  const std::string shown = terminal.screens().at(0);
  std::vector<std::string> rows;
  for (std::size_t at = 0, n = 0; n < 25; ++n) {
    const std::size_t end = shown.find('\n', at);
    rows.push_back(shown.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_NE(rows[6].find("╔═══════════════════ AIDE ════════════════════╗"), std::string::npos);
  EXPECT_NE(rows[7].find("║ligne 10"), std::string::npos);  // first line on the first row
  EXPECT_NE(rows[18].find("║" + std::string(45, 'x') + "║"), std::string::npos);
  EXPECT_NE(rows[19].find("║suite"), std::string::npos);  // the next line of the file
  EXPECT_NE(rows[24].find("Appuyez sur une touche"), std::string::npos);
  EXPECT_EQ(Screen(), before);  // window and hint closed
}

TEST_F(HelpViewerTest, LinesPastTheEndAreEmptyAndAMissingFileStops) {
  EXPECT_EQ(ReadHelpLines(kHelpFileName, 21, 24),
            (std::vector<std::string>{std::string(45, 'x'), "suite", "", ""}));
  std::filesystem::remove(dir.path() / kHelpFileName);
  try {
    ShowHelpLines(console, 1, 2);
    FAIL();
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), kExitIoError);
  }
}

TEST_F(HelpViewerTest, HelpActionsShowTheirItemsRange) {
  terminal.Type(testing::key::Enter);
  auto help = MakeHelpAction(console, {{3, 3}, {0, 0}});
  help(2);  // an item the table leaves without topic: nothing
  help(7);
  EXPECT_TRUE(terminal.screens().empty());
  help(1);
  ASSERT_EQ(terminal.screens().size(), 1u);
  EXPECT_NE(terminal.screens()[0].find("║ligne 3 "), std::string::npos);
}

}  // namespace
}  // namespace px3

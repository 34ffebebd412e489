#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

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

// A copy from a FAT medium may carry the name in capitals.
TEST_F(HelpViewerTest, TheHelpFileIsFoundWhateverItsLetterCase) {
  std::filesystem::rename(dir.path() / kHelpFileName, dir.path() / "PX3AIDE.HLP");
  EXPECT_TRUE(HelpFileOpens());
  terminal.Type(testing::key::Enter);
  ShowHelpLines(console, 1, 1);
  EXPECT_NE(terminal.screens().at(0).find("║ligne 1"), std::string::npos);
}

TEST_F(HelpViewerTest, LinesPastTheEndAreEmpty) {
  EXPECT_EQ(ReadHelpLines(kHelpFileName, 21, 24).lines,
            (std::vector<std::string>{std::string(45, 'x'), "suite", "", ""}));
}

// A file that vanished, or something that is no regular file in its place,
// gives the alert; the program goes on (the call returns).
TEST_F(HelpViewerTest, HelpFileGoneOrOddGivesTheAlertAndGoesOn) {
  const auto file = dir.path() / kHelpFileName;
  const std::function<void()> replacements[] = {
      [&] { std::filesystem::remove(file); },
      [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },  // would block an ordinary open
      [&] { std::filesystem::create_symlink("/dev/zero", file); },
      [&] { std::filesystem::create_directory(file); },
      // 4 GB without a line end (sparse): larger than any help file, so
      // refused at once rather than read through for its first line.
      [&] {
        std::ofstream(file).put('y');
        std::filesystem::resize_file(file, std::uintmax_t{4} << 30);
      },
  };
  for (const auto& replace : replacements) {
    std::filesystem::remove_all(file);
    replace();
    terminal.Type(testing::key::Enter);
    const std::size_t before = terminal.screens().size();
    ShowHelpLines(console, 1, 2);
    ASSERT_EQ(terminal.screens().size(), before + 1);
    const std::string& alert = terminal.screens().back();
    EXPECT_NE(alert.find("erreur"), std::string::npos);
    EXPECT_NE(alert.find("  aide indisponible"), std::string::npos);
    EXPECT_EQ(alert.find("AIDE"), std::string::npos);
    EXPECT_FALSE(HelpFileOpens());
  }
}

// A file without a single line end is read through once, a line at a time,
// keeping 45 characters: memory does not grow with the file.
TEST_F(HelpViewerTest, AFileWithoutLineEndsKeepsFortyFiveCharacters) {
  dir.WriteFile(kHelpFileName, std::string(1 << 20, 'y'));
  const HelpText text = ReadHelpLines(kHelpFileName, 1, 3);
  ASSERT_TRUE(text.ok);
  EXPECT_EQ(text.lines, (std::vector<std::string>{std::string(45, 'y'), "", ""}));
}

TEST_F(HelpViewerTest, AFileLargerThanAnyHelpFileIsRefusedWithItsReason) {
  dir.WriteFile(kHelpFileName, "ligne 1\r\n");
  std::filesystem::resize_file(kHelpFileName, kHelpFileMaxBytes + 1);
  const HelpText text = ReadHelpLines(kHelpFileName, 1, 1);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.reason, "fichier trop grand : plus de 1048576 octets");
  std::filesystem::resize_file(kHelpFileName, kHelpFileMaxBytes);
  EXPECT_TRUE(ReadHelpLines(kHelpFileName, 1, 1).ok);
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

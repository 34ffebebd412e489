/*
 * Drives the file and directory lists with typed keys over real files in a scratch directory, and
 * checks what they return and what they draw. A pick blocks until a key ends it, so a test queues
 * its keys first and looks at the open list from a hook that runs when the list waits for a key.
 * Single picks through ChoiceList come first, then browsing, which chains picks from directory to
 * directory. Table-driven tests check that no key is left, since a leftover would act on the next
 * case.
 */
#include "tui/file_picker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "scratch_dir.h"
#include "tui/choice_list.h"
#include "tui/host_path.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;
using namespace testing::key;
using testing::Key;

// The list opens at (10, 5): the frame runs from column 9 to 67, row 4 to 16.
constexpr int kFrameLeft = 9, kFrameRight = 67, kFrameTop = 4, kFrameBottom = 16;

// The scratch directory is the current one while a test runs, so the relative names used here
// resolve inside it.
class FilePickerTest : public testing::UiFixture {
 protected:
  // The temporary stream closes at the end of the statement, so the file is complete before a list
  // reads the directory.
  void File(const fs::path& p, const std::string& content = "x") { std::ofstream(p) << content; }
  // A directory of n entries: n - 1 files F01.PX3... and the parent entry last.
  std::string Entries(int n) {
    const std::string dir = "n" + std::to_string(n) + "/";
    fs::create_directories(dir);
    // For n = 12 this writes F01 to F11, and the parent entry makes twelve. Two digits keep the
    // names in numeric order up to n = 100, the largest used.
    for (int i = 1; i < n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.PX3", i);
      File(dir + name);
    }
    return dir;
  }
  std::string Here() { return fs::current_path().string(); }
  std::uint8_t WindowAttr() { return 0x70; }    // fileListColours 15/0, background modulo 8
  std::uint8_t SelectedAttr() { return 0x5E; }  // 5/14
  // The text of the highlighted cells inside the list, blanks trimmed.
  std::string Highlighted() {
    std::string s;
    // Only the inside of the frame is scanned: the page arrows on the frame's right edge have the
    // same colour and would be taken for part of the entry.
    for (int y = kFrameTop + 1; y < kFrameBottom; ++y)
      for (int x = kFrameLeft + 1; x < kFrameRight; ++x)
        if (AttrAt(x, y) == SelectedAttr()) AppendUtf8(s, kCp437ToUnicode[console.CellAt(x, y).ch]);
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
  }
  testing::ScratchDir scratch;
};

TEST_F(FilePickerTest, ListLayoutTitleColoursAndHint) {
  File("B.PX3");
  File("A.PX3");
  fs::create_directories("SUB");
  console.Write("under the list");
  const std::string before = Screen();
  const std::string title = " " + Here() + "/*.px3 ";
  // The frame has 57 columns inside. A longer title would be shortened, and the unsigned
  // subtraction below would wrap around.
  ASSERT_LE(title.size(), 57u);
  // With a 20-character directory the title takes 28 columns, 26 without its blanks: (57 - 26) / 2
  // - 1 = 14 columns before it, which leaves 15 after it.
  const std::size_t left = (57 - (title.size() - 2)) / 2 - 1;  // columns of ═ before the title
  std::vector<std::string> rows;
  terminal.OnKeyWait([&] {
    // Keeps the first view only, should the hook run again.
    if (!rows.empty()) return;
    EXPECT_EQ(AttrAt(kFrameLeft + 1 + static_cast<int>(left), kFrameTop), 0x75);  // title: 7/5
    for (int y = kFrameTop; y <= kFrameBottom; ++y) rows.push_back(Slice(y, kFrameLeft, kFrameRight));
    rows.push_back(Row(25));
    EXPECT_EQ(AttrAt(10, 5), WindowAttr());
    // The highlight covers the 13 columns of a name's slot, 11 to 23, and not the blank on either
    // side.
    for (int x = 11; x <= 23; ++x) EXPECT_EQ(AttrAt(x, 5), SelectedAttr()) << x;
    EXPECT_EQ(AttrAt(24, 5), WindowAttr());
  });
  terminal.Type(Esc);
  ChoiceList list(console);
  EXPECT_EQ(list.PickFile(10, 5, "*.px3", ""), "");

  std::string top;
  for (std::size_t i = 0; i < left; ++i) top += "═";
  top += title;
  for (std::size_t i = left + title.size(); i < 57; ++i) top += "═";
  // The four slots start at columns 11, 25, 39 and 53. SUB/ shows from 54, as a sub-directory's
  // entry has a mark before its name.
  std::vector<std::string> expected = {"╔" + top + "╗",
                                       "║ A.PX3         B.PX3         ../            SUB/         ║"};
  // The list has 11 rows, 5 to 15; the four entries fill only the first.
  for (int i = 0; i < 10; ++i) expected.push_back("║" + std::string(57, ' ') + "║");
  std::string bottom;
  for (int i = 0; i < 57; ++i) bottom += "═";
  expected.push_back("╚" + bottom + "╝");
  expected.push_back("    Esc: annulation   ↑ ↓ ← → PgUp PgDn Home: déplacements   <─┘: validation    ");
  EXPECT_EQ(rows, expected);
  // The list object still exists here, so PickFile itself must have put the screen back.
  EXPECT_EQ(Screen(), before);
}

// Opened at row 14, the frame spans rows 13 to 25, so its bottom edge falls on the row that
// otherwise holds the hint. Closing must bring back what was there before either.
TEST_F(FilePickerTest, AFrameOnTheBottomRowLeavesNoHintBehind) {
  const std::string before = Screen();
  terminal.Type(Esc);
  {
    ChoiceList list(console);
    list.PickFile(10, 14, "*.px3", "");
  }
  EXPECT_EQ(Screen(), before);
  try {  // the same when a stop unwinds through an open list
    terminal.Type(Enter);
    ChoiceList list(console);
    // Throws while the frame is on the screen. The list is local to the try block, so it is gone
    // before the screen is compared.
    terminal.OnKeyWait([] { throw ProgramStop(kExitHintOrList, "test"); });
    list.PickFile(10, 14, "*.px3", "");
    FAIL();
  } catch (const ProgramStop&) {
  }
  EXPECT_EQ(Screen(), before);
}

TEST_F(FilePickerTest, PagingKeysAndPageMarks) {
  struct Case {
    const char* name;
    int entries;
    std::vector<Key> keys;
    int current;
    const char* firstShown;  // the page's first entry
    const char* topRight;
    const char* bottomRight;
  };
  // A page holds 11 rows of 4, 44 entries; Right moves by 1 and Down by 4. PgUp and PgDn move by
  // 44 where such an entry exists, else to the first or last row in the same column. With 100
  // entries PgDn goes 1, 45, 89 and then, as 133 is too far, 97; from the end PgUp goes 56, 12, 4.
  const std::vector<Case> cases = {
      {"44 entries fit without marks", 44, {End}, 44, "F01.PX3", "╗", "╝"},
      {"the 45th entry brings the down arrow", 45, {}, 1, "F01.PX3", "╗", "↓"},
      {"End on 50 entries: page 2, up arrow, corner back", 50, {End}, 50, "F45.PX3", "↑", "╝"},
      {"PgUp from 44 goes to 4", 44, {End, PgUp}, 4, "F01.PX3", "╗", "╝"},
      {"PgDn from 4 with 12 entries goes to 12", 12, {Right, Right, Right, PgDn}, 12, "F01.PX3",
       "╗", "╝"},
      {"Down on the last row does nothing", 12, {PgDn, Down}, 9, "F01.PX3", "╗",
       "╝"},
      {"Right on the last entry does nothing", 12, {End, Right}, 12, "F01.PX3", "╗", "╝"},
      {"Up and Left on the first do nothing", 12, {Up, Left}, 1, "F01.PX3", "╗", "╝"},
      {"Down, Up, Home", 12, {Down, Down, Up, Right, Home}, 1, "F01.PX3", "╗", "╝"},
      {"PgDn by a page, then by rows", 100, {PgDn, PgDn, PgDn}, 97, "F89.PX3", "↑", "╝"},
      {"PgUp by a page", 100, {End, PgUp}, 56, "F45.PX3", "↑", "↓"},
      {"PgUp within the first page", 100, {End, PgUp, PgUp, PgUp}, 4, "F01.PX3", "╗", "↓"},
  };
  for (const Case& c : cases) {
    // Cases with the same count share a directory; writing the same files again changes nothing in
    // it.
    const std::string dir = Entries(c.entries);
    ChoiceList list(console);
    int current = 0;
    std::string first, top, bottom, highlighted;
    std::uint8_t topAttr = 0, bottomAttr = 0;
    // Each wait overwrites the values, so what remains is the list after the case's last key, just
    // before Esc closes it. The hook refers to this round's variables, so each round must set its
    // own before it picks.
    terminal.OnKeyWait([&] {
      current = list.current();
      first = Slice(5, 11, 17);
      top = Slice(kFrameTop, kFrameRight, kFrameRight);
      bottom = Slice(kFrameBottom, kFrameRight, kFrameRight);
      topAttr = AttrAt(kFrameRight, kFrameTop);
      bottomAttr = AttrAt(kFrameRight, kFrameBottom);
      highlighted = Highlighted();
    });
    for (const Key& k : c.keys) terminal.Type(k);
    terminal.Type(Esc);
    list.PickFile(10, 5, "*.px3", dir);
    EXPECT_EQ(current, c.current) << c.name;
    EXPECT_EQ(first, c.firstShown) << c.name;
    EXPECT_EQ(top, c.topRight) << c.name;
    EXPECT_EQ(bottom, c.bottomRight) << c.name;
    // An arrow replaces the frame's corner and has the highlight's colour; a plain corner keeps
    // the window's.
    EXPECT_EQ(topAttr, top == "↑" ? SelectedAttr() : WindowAttr()) << c.name;
    EXPECT_EQ(bottomAttr, bottom == "↓" ? SelectedAttr() : WindowAttr()) << c.name;
    char expected[16];
    std::snprintf(expected, sizeof expected, "F%02d.PX3", c.current);
    // The parent entry is the last one, so it is what shows when the current entry equals the
    // count.
    EXPECT_EQ(highlighted, c.current == c.entries ? "../" : expected) << c.name;
  }
}

TEST_F(FilePickerTest, PickResultsMarkDirectories) {
  fs::create_directories("sub");
  File("A.PX3");
  // Entries: A.PX3, the parent entry, sub.
  struct Case {
    const char* name;
    bool directories;
    std::vector<Key> keys;
    std::string result;
  };
  // The mark is the byte 0xFF before the name; it tells a directory chosen with F10 from one to be
  // entered. In these literals a name starting with a to f would be read as more digits of the
  // escape and would need a split string.
  const std::vector<Case> cases = {
      {"a file", false, {Enter}, "A.PX3"},
      {"a sub-directory loses its mark", false, {Right, Right, Enter}, "sub/"},
      {"the parent entry", false, {Right, Enter}, "../"},
      {"Esc", false, {Right, Esc}, ""},
      // The directory list holds the parent entry and sub.
      {"Enter on a directory", true, {Right, Enter}, "sub/"},
      {"F10 keeps the mark", true, {Right, F10}, "\xFFsub/"},
      {"F10 on the parent entry adds it", true, {F10}, "\xFF../"},
      {"Esc", true, {Right, Esc}, ""},
  };
  for (const Case& c : cases) {
    for (const Key& k : c.keys) terminal.Type(k);
    ChoiceList list(console);
    const std::string result =
        c.directories ? list.PickDirectory(10, 5, "") : list.PickFile(10, 5, "*.px3", "");
    EXPECT_EQ(result, c.result) << c.name;
    // An empty queue shows that the pick ended on the case's last key and not sooner.
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.name;
  }
}

TEST_F(FilePickerTest, BrowseForFileDescendsAndClimbs) {
  File("TOP.PX3");
  fs::create_directories("sub/deeper");
  File("sub/INNER.PX3");
  // Here: TOP.PX3, the parent entry, sub. In sub: INNER.PX3, the parent entry, deeper.
  const std::string here = Here();
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;
    std::string file, path;
  };
  // The path goes in as the starting directory and comes back as the directory last shown,
  // absolute and without a final slash, even when Esc leaves the file name empty. Climbing from
  // sub gives the plain parent path, not one ending in "sub/..".
  const std::vector<Case> cases = {
      {"a file where it starts", here, {Enter}, "TOP.PX3", here},
      {"the current directory", "", {Enter}, "TOP.PX3", here},
      {"into sub", here, {Right, Right, Enter, Enter}, "INNER.PX3", here + "/sub"},
      {"into sub and back up", here, {Right, Right, Enter, Right, Enter, Enter}, "TOP.PX3", here},
      {"Esc keeps the directory shown", here, {Right, Right, Enter, Esc}, "", here + "/sub"},
      {"Esc in a sub-directory without files", here, {Right, Right, Enter, Right, Right, Enter, Esc},
       "", here + "/sub/deeper"},
  };
  for (const Case& c : cases) {
    for (const Key& k : c.keys) terminal.Type(k);
    std::string path = c.start;
    const std::string file = BrowseForFile(console, "*.px3", path);
    EXPECT_EQ(path, c.path) << c.name;
    EXPECT_EQ(file, c.file) << c.name;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.name;
  }
}

TEST_F(FilePickerTest, LongAndForeignNamesOpenTheRightFile) {
  fs::create_directories("long");
  File("long/a_very_long_configuration_name.px3", "long");
  File("long/日本語.px3", "foreign");
  std::string shown;
  terminal.OnKeyWait([&] {
    // Names are cut to 13 characters, and each character outside code page 437 shows as '?'.
    if (shown.empty()) shown = Slice(5, 10, 37);
  });
  struct Case {
    std::vector<Key> keys;
    std::string content;
  };
  for (const Case& c : std::vector<Case>{{{Enter}, "long"}, {{Right, Enter}, "foreign"}}) {
    for (const Key& k : c.keys) terminal.Type(k);
    std::string path = "long";
    const std::string file = BrowseForFile(console, "*.px3", path);
    // The shown text could not open either file, so the browser must return the real name. The
    // content tells which file that was; a failed open leaves it empty and fails the check.
    std::ifstream in(JoinPath(path, file));
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, c.content) << file;
  }
  EXPECT_EQ(shown, " a_very_long_c ???.px3      ");
}

TEST_F(FilePickerTest, BrowseForDirectoryWithF10AndEsc) {
  fs::create_directories("alpha/inner");
  fs::create_directories("beta");
  // Here: the parent entry, alpha, beta. In alpha: the parent entry, inner.
  const std::string here = Here();
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string chosen;
  };
  // F10 takes the highlighted entry, Esc the directory being shown, and Enter only moves. In alpha
  // the highlight starts on the parent entry, so a second Enter climbs back.
  const std::vector<Case> cases = {
      {"F10 on an entry chooses it", {Right, Right, F10}, here + "/beta"},
      {"F10 on the parent entry chooses the parent", {F10}, fs::path(here).parent_path().string()},
      {"Esc chooses the directory shown", {Esc}, here},
      {"Enter goes in, Esc chooses it", {Right, Enter, Esc}, here + "/alpha"},
      {"two levels down", {Right, Enter, Right, F10}, here + "/alpha/inner"},
      {"down and up again", {Right, Enter, Enter, Esc}, here},
  };
  for (const Case& c : cases) {
    for (const Key& k : c.keys) terminal.Type(k);
    EXPECT_EQ(BrowseForDirectory(console, here), c.chosen) << c.name;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.name;
  }
  // The root keeps its "/"; it has no parent entry to climb through.
  terminal.Type(Esc);
  EXPECT_EQ(BrowseForDirectory(console, "/"), "/");
}

TEST_F(FilePickerTest, UnreadableDirectory) {
  const std::string before = Screen();
  // PickDirectory returns at once, without a key.
  ChoiceList list(console);
  EXPECT_EQ(list.PickDirectory(10, 5, "missing"), "");
  EXPECT_EQ(Screen(), before);
  // PickFile shows an empty page; Enter gives the empty text.
  std::string page;
  terminal.OnKeyWait([&] { page = Slice(5, 10, 66); });
  // End on a page without entries must leave Enter nothing to return but the empty text.
  terminal.Type(End);
  terminal.Type(Enter);
  EXPECT_EQ(list.PickFile(10, 5, "*.px3", "missing"), "");
  EXPECT_EQ(page, std::string(57, ' '));
  // Browsing from a directory that vanished ends with the empty name.
  std::string path = "missing";
  terminal.Type(Enter);
  EXPECT_EQ(BrowseForFile(console, "*.px3", path), "");
  // The path is made absolute even though the directory does not exist.
  EXPECT_EQ(path, Here() + "/missing");
}

TEST_F(FilePickerTest, LongTitleKeepsItsEndInsideTheFrame) {
  const std::string deep = "d123456789/d123456789/d123456789/d123456789/d123456789";
  fs::create_directories(deep);
  std::string row;
  terminal.OnKeyWait([&] { row = Row(kFrameTop); });
  terminal.Type(Esc);
  ChoiceList list(console);
  list.PickFile(10, 5, "*.px3", deep);
  const std::string title = Here() + "/" + deep + "/*.px3";
  ASSERT_GT(title.size(), 55u);
  // Three dots and the last 52 characters make 55; with a blank on each side they fill the 57
  // columns, so no ═ is left in the top edge.
  const std::string fitted = "..." + title.substr(title.size() - 52);
  // Eight blanks, the frame's 59 columns and 13 blanks make the 80 of the row.
  EXPECT_EQ(row, std::string(8, ' ') + "╔ " + fitted + " ╗" + std::string(13, ' '));
}

TEST_F(FilePickerTest, DirectoryTitleEndsWithASlash) {
  fs::create_directories("sub");
  std::string row;
  terminal.OnKeyWait([&] { row = Row(kFrameTop); });
  terminal.Type(Esc);
  ChoiceList list(console);
  list.PickDirectory(10, 5, "sub");
  // The blanks on both sides fix the title's two ends: no file pattern follows the slash.
  EXPECT_NE(row.find(" " + Here() + "/sub/ "), std::string::npos) << row;
}

}  // namespace
}  // namespace px3

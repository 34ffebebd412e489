/*
 * Lists real directories built in a scratch directory and compares whole lists, so both the choice
 * of entries and their order are checked. Files come first, then the parent entry, then
 * sub-directories, whose texts carry a leading \xFF byte and a closing slash. The remaining tests
 * need little or no disk: they insert texts by hand, turn entries back into names and screen text,
 * and try masks.
 */
#include "tui/file_name_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "scratch_dir.h"
#include "tui/directory_search.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(std::string_view mask, std::string_view directory, bool dirsOnly) {
  FileNameList list;
  list.Init(mask, directory, dirsOnly);
  std::vector<std::string> out;
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.GetNth(i));
  return out;
}

// Byte 255 sorts after the other characters, which puts directories behind files and the parent
// entry.
std::string Dir(const std::string& name) { return "\xFF" + name + "/"; }

class FileNameListTest : public ::testing::Test {
 protected:
  void File(const fs::path& p) { std::ofstream(p) << "x"; }
  testing::ScratchDir scratch;
};

TEST_F(FileNameListTest, OrderMasksAndWhatIsListed) {
  for (const char* name : {"Z", "Y"}) fs::create_directories(fs::path("plain") / name);
  for (const char* name : {"B", "A"}) File(fs::path("plain") / name);
  // At the third character these compare as "." 46, "1" 49, "C" 67 and, for AB itself, "\" 92, so
  // AB comes last when the sub-directories are sorted.
  for (const char* name : {"AB", "AB1", "ABC", "AB.C"}) fs::create_directories(fs::path("upper") / name);

  const fs::path m = "mixed";
  fs::create_directories(m);
  for (const char* name : {"def.Px3", "abc.px3", "ABC.PX3", "notes.txt", ".hidden.px3"})
    File(m / name);
  for (const char* name : {"sub.px3", "ab", "ab.c", ".hiddendir"}) fs::create_directories(m / name);
  // A link's target is taken from the link's own directory, so this one reaches mixed/ABC.PX3.
  fs::create_symlink("ABC.PX3", m / "link.px3");
  fs::create_symlink("sub.px3", m / "linkdir");
  fs::create_symlink("nowhere", m / "broken.px3");
  // The pipe's name fits the mask, so only its kind can keep it off the list.
  ASSERT_EQ(mkfifo((m / "pipe.px3").c_str(), 0600), 0);

  struct Case {
    const char* name;
    const char* mask;
    const char* directory;
    bool dirsOnly;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"files sorted, parent, sub-directories sorted", "*", "plain/", false,
       {"A", "B", "../", Dir("Y"), Dir("Z")}},
      {"directories only", "*", "plain/", true, {"../", Dir("Y"), Dir("Z")}},
      // Directory names compare as though they ended in "\" (92), which sorts
      // after digits, capitals and "." but before small letters.
      {"a name before its own prefix", "*", "upper/", false,
       {"../", Dir("AB.C"), Dir("AB1"), Dir("ABC"), Dir("AB")}},
      {"the search order with dirsOnly", "*", "upper/", true,
       {"../", Dir("AB"), Dir("AB.C"), Dir("AB1"), Dir("ABC")}},
      // Masks ignore case; dot entries, pipes and broken links are not listed;
      // links count as what they point to; directories ignore the mask and
      // sort on their texts ("ab.c/" before "ab/").
      {"mask, hidden and kinds", "*.PX3", "mixed/", false,
       {"ABC.PX3", "abc.px3", "def.Px3", "link.px3", "../", Dir("ab.c"), Dir("ab"),
        Dir("linkdir"), Dir("sub.px3")}},
      // With dirsOnly the search order holds: names sorted, "ab" before "ab.c".
      {"directories only keep the search order", "*.px3", "mixed/", true,
       {"../", Dir("ab"), Dir("ab.c"), Dir("linkdir"), Dir("sub.px3")}},
      {"a mask that matches nothing", "*.px3", "plain/", false, {"../", Dir("Y"), Dir("Z")}},
      {"the current directory", "*", "", true, {"../", Dir("mixed"), Dir("plain"), Dir("upper")}},
      {"a directory that cannot be read", "*", "missing/", false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Entries(c.mask, c.directory, c.dirsOnly), c.expected) << c.name;
}

TEST_F(FileNameListTest, RootHasNoParentEntry) {
  const std::vector<std::string> root = Entries("*", "/", true);
  EXPECT_TRUE(std::find(root.begin(), root.end(), "../") == root.end());
}

TEST_F(FileNameListTest, LockedDirectoryGivesAnEmptyList) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  fs::create_directories("locked/inner");
  File("locked/A.PX3");
  fs::permissions("locked", fs::perms::none);
  EXPECT_TRUE(Entries("*", "locked/", false).empty());
  // The scratch directory's cleanup gives access back to its top level only, so without this it
  // could not empty `locked`. EXPECT above lets the test reach this line even when the check
  // fails.
  fs::permissions("locked", fs::perms::owner_all);
}

TEST(FileNameListInsertTest, SortedInsertionFromTheFirstItem) {
  FileNameList list;
  // A directory that does not exist gives an empty list, so only the texts inserted below are in
  // it.
  list.Init("*", "/nonexistent/", false);
  // The literal is split after \xFF because the hex escape would otherwise take the A in as
  // another digit.
  for (const char* text : {"B", "AB", "A", "\xFF" "A/", "../", "C"}) {
    list.First();
    list.Insert(text);
  }
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Count(); ++i) texts.push_back(list.GetNth(i));
  // Character codes decide; a prefix is smaller.
  EXPECT_EQ(texts, (std::vector<std::string>{"../", "A", "AB", "B", "C", "\xFF" "A/"}));
}

TEST(EntryTextTest, NamesBehindEntriesAndWhatTheirCellsShow) {
  struct Case {
    std::string entry, name, shown;
  };
  // The shown text is cut at 13 characters, as with a_long_configuration.px3; a directory keeps
  // its mark and slash, which leaves 11 for the name.
  const std::vector<Case> cases = {
      {"ABCDEFGH.PX3", "ABCDEFGH.PX3", "ABCDEFGH.PX3"},
      {"a_long_configuration.px3", "a_long_configuration.px3", "a_long_config"},
      {Dir("SUB"), "SUB", Dir("SUB")},
      {Dir("a_long_directory"), "a_long_directory", Dir("a_long_dire")},
      {"../", "..", "../"},
      {"été.px3", "été.px3", "\x82t\x82.px3"},     // UTF-8 on disk, CP437 on screen
      {"日本.px3", "日本.px3", "??.px3"},            // not in code page 437
      {"\xFE\xFF.px3", "\xFE\xFF.px3", "??.px3"},  // not UTF-8 at all
      {"a\nb\x07", "a\nb\x07", "a?b?"},            // control codes are not written raw
  };
  for (const Case& c : cases) {
    // The name must keep the bytes on disk, since it opens the file; the screen text may lose
    // characters.
    EXPECT_EQ(EntryName(c.entry), c.name) << c.entry;
    EXPECT_EQ(EntryScreenText(c.entry), c.shown) << c.entry;
  }
}

TEST(MaskTest, WildcardsAndCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // The mask must cover the whole name: abc.px3x has a character too many, px3 lacks the dot, and
  // "?" needs exactly one character, which A.PX3 does not have.
  const std::vector<Case> cases = {
      {"ABC.PX3", "*.px3", true},  {"abc.px3", "*.PX3", true}, {"a.b.px3", "*.px3", true},
      {"abc.px3x", "*.px3", false}, {"px3", "*.px3", false},   {"AB.PX3", "A?.PX3", true},
      {"A.PX3", "A?.PX3", false},   {"PROGDEF.PX3", "PROGDEF.PX3", true},
      {"anything", "*", true},      {"", "*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

}  // namespace
}  // namespace px3

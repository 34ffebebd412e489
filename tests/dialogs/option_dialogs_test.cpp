/*
 * Drives the two option lists, for the kind of a sequence and for its inter, by arrow keys,
 * initial letters, Esc and F1. Each list returns whether there is a choice to go on with and
 * writes its number through the reference. What Esc returns depends on `startEmpty`: true when the
 * caller already had a value, false when it started with none. The numbers preset by the tests
 * show whether the reference was written.
 */
#include "dialogs/option_dialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "dialog_fixture.h"
#include "help/help_viewer.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

class OptionDialogsTest : public DialogFixture {};

// The number is a code and not simply the row. From the first item, Up wraps to "Plus de séquence"
// and a second Up reaches "Spéciale n°4", which is 12. An initial letter chooses at once, without
// Enter.
TEST_F(OptionDialogsTest, ChooseSequenceKindSkipsTheFleetCode) {
  struct Case {
    const char* name;
    bool startEmpty;
    Script keys;
    bool result;
    std::uint8_t kind;
  } cases[] = {
      {"first item", false, Script{key::Enter}, true, 1},
      {"Transfert by its letter", false, T("t"), true, 7},
      {"Spéciale n°1", false, T("S"), true, 9},
      {"Spéciale n°4", false, Script{key::Up, key::Up, key::Enter}, true, 12},
      {"Plus de séquence keeps the kind", false, T("P"), false, 5},
      {"Esc keeps the caller's kind", false, Script{key::Down, key::Esc}, true, 5},
      {"Esc from an empty start", true, Script{key::Esc}, false, 5},
      {"a choice from an empty start", true, T("r"), true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(c.keys);
    // 5 is the caller's kind. It must survive Esc, and also "Plus de séquence", which only returns
    // false.
    std::uint8_t kind = 5;
    EXPECT_EQ(ChooseSequenceKind(console, 30, 5, c.startEmpty, kind), c.result);
    EXPECT_EQ(kind, c.kind);
    ExpectAllKeysUsed();
  }
}

// Unlike the kind, the inter is written even when the result is false: "Pas d'inter." and Esc from
// an empty start both turn the preset 3 into 0. Only Esc with a value already there leaves it
// alone.
TEST_F(OptionDialogsTest, ChooseInterSequenceAlwaysWritesTheChoice) {
  struct Case {
    const char* name;
    bool startEmpty;
    Script keys;
    bool result;
    std::uint8_t inter;
  } cases[] = {
      {"n°1", false, Script{key::Enter}, true, 1},
      {"n°5", false, Script{key::Down, key::Down, key::Down, key::Down, key::Enter}, true, 5},
      {"Pas d'inter.", false, T("p"), false, 0},
      {"Esc keeps the caller's inter", false, Script{key::Esc}, true, 3},
      {"Esc from an empty start writes 0", true, Script{key::Esc}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(c.keys);
    std::uint8_t inter = 3;
    EXPECT_EQ(ChooseInterSequence(console, 30, 5, c.startEmpty, inter), c.result);
    EXPECT_EQ(inter, c.inter);
    ExpectAllKeysUsed();
  }
}

TEST_F(OptionDialogsTest, ListsOpenAtTheCallersPositionInMenuColours) {
  const std::string before = Screen();
  SnapThen(Script{key::Esc});
  std::uint8_t kind = 2;
  ChooseSequenceKind(console, 30, 5, false, kind);
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  // The position passed in, 30 and 5, is that of the first item's text, so the border lies one
  // column to the left and one row above.
  EXPECT_EQ(s.Slice(4, 29, 47), "┌────────────────┐ ");  // no shadow
  EXPECT_EQ(s.Slice(5, 29, 46), "│Identité        │");
  EXPECT_EQ(s.Slice(16, 29, 46), "│Plus de séquence│");
  EXPECT_EQ(s.Slice(17, 29, 47), "└────────────────┘ ");
  const ColourSet& menu = console.palette().menuColours;
  // Row 6 is the second item. The list opens on the first one, so this row has the normal pair and
  // not the active one.
  EXPECT_EQ(s.Attr(31, 6), menu.normalBackground * 16 + menu.normalForeground);
  EXPECT_EQ(Screen(), before);
}

TEST_F(OptionDialogsTest, F1ShowsTheListsHelpTopicAndKeepsTheListOpen) {
  ScratchDir dir;
  // Each line of the help file carries its own number, so the text on the screen tells exactly
  // which part of the file was shown.
  std::string help;
  for (int n = 1; n <= 900; ++n) help += "ligne " + std::to_string(n) + "\r\n";
  dir.WriteFile(kHelpFileName, help);

  using Chooser = std::function<bool(std::uint8_t&)>;
  struct Case {
    Chooser choose;
    const char* first;
    const char* last;
  } cases[] = {
      {[this](std::uint8_t& v) { return ChooseSequenceKind(console, 30, 5, false, v); },
       "ligne 751", "ligne 754"},
      {[this](std::uint8_t& v) { return ChooseInterSequence(console, 30, 5, false, v); },
       "ligne 871", "ligne 874"},
  };
  for (const Case& c : cases) {
    // Starts the snapshots again, so that index 1 is the open help in both cases.
    snapshots.clear();
    SnapThen(Script{key::Down, key::F1});  // help on the second item
    SnapThen(Script{key::Enter});          // closes the help
    SnapThen(Script{key::Enter});          // the list is still there
    std::uint8_t value = 1;
    EXPECT_TRUE(c.choose(value));
    // The preset was 1, so 2 shows that the second item was still selected once the help had
    // closed.
    EXPECT_EQ(value, 2);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[1].Slice(8, 20, 28), c.first);
    EXPECT_EQ(snapshots[1].Slice(11, 20, 28), c.last);
    // The row after the fourth line is blank, so the topic ends there and the next lines of the
    // file are not shown.
    EXPECT_EQ(snapshots[1].Slice(12, 20, 28), "         ");
  }
}

}  // namespace
}  // namespace px3

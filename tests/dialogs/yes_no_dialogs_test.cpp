/*
 * Tests the small OUI/NON list and the two helpers that go with it. AskYesNo returns a choice
 * code, which ApplyYesNo turns into a change of a flag, so an Esc in the list can leave the
 * caller's flag as it was.
 */
#include "dialogs/yes_no_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

class YesNoDialogsTest : public DialogFixture {};

TEST_F(YesNoDialogsTest, AskYesNoShowsOuiNonInListColours) {
  const std::string before = Screen();
  SnapThen(Script{key::Enter});
  EXPECT_EQ(AskYesNo(console, 10, 5), kChoseYes);
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(s.Slice(4, 9, 14), "┌───┐ ");
  // The box covers columns 9 to 13. Its shadow is one column further right and begins one row
  // below the top border.
  EXPECT_EQ(s.Slice(5, 9, 14), "│OUI│░");
  EXPECT_EQ(s.Slice(6, 9, 14), "│NON│░");
  EXPECT_EQ(s.Slice(7, 9, 14), "└───┘░");
  const ColourSet& list = console.palette().listColours;
  EXPECT_EQ(s.Attr(11, 5), list.activeBackground * 16 + list.activeForeground);
  EXPECT_EQ(s.Attr(11, 6), list.normalBackground * 16 + list.normalForeground);
  EXPECT_EQ(Screen(), before);
}

// An initial letter chooses at once, wherever the bar stands: after Down to NON, "o" still gives
// yes. Esc reports no choice, whichever item is active.
TEST_F(YesNoDialogsTest, AskYesNoChoices) {
  struct Case {
    Script keys;
    int choice;
  } cases[] = {
      {Script{key::Enter}, kChoseYes},
      {Script{key::Down, key::Enter}, kChoseNo},
      {T("n"), kChoseNo},
      {Script{key::Down} + T("o"), kChoseYes},
      {Script{key::F1, key::Enter}, kChoseYes},  // no help in this list
      {Script{key::Esc}, kChoseNothing},
      {Script{key::Down, key::Esc}, kChoseNothing},
  };
  for (const Case& c : cases) {
    Keys(c.keys);
    EXPECT_EQ(AskYesNo(console, 10, 5), c.choice);
    ExpectAllKeysUsed();
  }
}

// No choice is tried with both values of the flag, to show that it is kept and not set to a fixed
// one. A plain 0 leaves the flag alone too.
TEST(YesNoTest, ApplyYesNoChangesTheFlagOnlyForAChoice) {
  struct Case {
    int choice;
    bool before, after;
  } cases[] = {{kChoseYes, false, true}, {kChoseNo, true, false}, {kChoseNothing, true, true},
               {kChoseNothing, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    bool flag = c.before;
    ApplyYesNo(c.choice, flag);
    EXPECT_EQ(flag, c.after) << c.choice;
  }
  EXPECT_EQ(YesNoText(true), "oui");
  EXPECT_EQ(YesNoText(false), "non");
}

}  // namespace
}  // namespace px3

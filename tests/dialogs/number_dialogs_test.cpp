/*
 * Runs the number entry dialogs with scripted keys and checks the value, the screen and the sounds
 * they leave. Keys() types at once, while SnapThen() holds a stage back until the dialog waits for
 * a key, records the screen and only then types it. Either must come before the call, since a
 * dialog returns only when its entry is over. A number out of bounds shows up as a beep, a
 * character that is not allowed as a bell.
 */
#include "dialogs/number_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

class NumberDialogsTest : public DialogFixture {
 protected:
  // Something under the dialogs, and a caller's own region, cursor and colours.
  void FillScreen() {
    // The letter changes from each cell to the next, so a cell that is not put back, or is put
    // back in the wrong place, shows in the comparison.
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        console.PutCell(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26), 0x07);
    // Region, cursor, attribute and hidden cursor are all set to distinctive values, which
    // ExpectCallerStateBack looks for after the dialog.
    console.SetOutputRegion(3, 3, 40, 20);
    console.GoToXY(5, 4);
    console.SetAttribute(0x4E);
    console.HideCursor();
  }
  void ExpectCallerStateBack(const std::string& screenBefore) {
    EXPECT_EQ(Screen(), screenBefore);
    EXPECT_EQ(console.region(), (Rect{3, 3, 40, 20}));
    EXPECT_EQ(console.WhereX(), 5);
    EXPECT_EQ(console.WhereY(), 4);
    EXPECT_EQ(console.attribute(), 0x4E);
    EXPECT_FALSE(terminal.cursor().visible());
  }
};

TEST_F(NumberDialogsTest, AskNumberDrawsItsWindowAndHintAndPutsTheScreenBack) {
  FillScreen();
  const std::string before = Screen();
  // A single digit needs Enter here, because the field has room for the two digits of 18.
  SnapThen(T("5") + key::Enter);
  std::uint8_t value = 7;
  AskNumber(console, editor, 10, 5, "Canal", "1", "18", value);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(s.Slice(6, 9, 24), "┌──────────────┐");
  EXPECT_EQ(s.Slice(7, 9, 24), "│Canal :       │");
  EXPECT_EQ(s.Slice(8, 9, 24), "└──────────────┘");
  EXPECT_EQ(s.Attr(10, 7), 0x70);
  EXPECT_EQ(s.Hint(KeyAttribute()), "[Esc] : menu précédent  [E]ntrez un nombre entre [1] et [18]");
  EXPECT_TRUE(s.cursor.visible());
  // The text starts at column 10, inside the border, and "Canal : " takes eight cells, so the
  // field begins at column 18.
  EXPECT_EQ(s.cursor.x, 18);
  EXPECT_EQ(s.cursor.y, 7);
  ExpectCallerStateBack(before);
}

// A number is judged when its entry ends, by Enter or by filling the field. In the third case 0
// with Enter and then 19 are both refused, giving two beeps, before 12 is taken. The last case has
// an upper bound of 300, but the result is a byte, so 256 is refused and 255 accepted.
TEST_F(NumberDialogsTest, AskNumberAcceptsOnlyNumbersWithinItsBounds) {
  struct Case {
    const char* name;
    const char* low;
    const char* high;
    Script keys;
    std::uint8_t value;
    int beeps, bells;
  } cases[] = {
      {"a number in bounds", "1", "18", T("5") + key::Enter, 5, 0, 0},
      {"ends by itself at two digits", "1", "18", T("18"), 18, 0, 0},
      {"below and above are asked again", "1", "18", T("0") + key::Enter + T("19") + T("12"), 12,
       2, 0},
      {"empty Enter keeps the value", "1", "18", Script{key::Enter}, 7, 0, 0},
      {"Esc keeps the value", "1", "18", T("1") + key::Esc, 7, 0, 0},
      {"Esc after a refusal keeps the value", "1", "18", T("0") + key::Enter + key::Esc, 7, 1, 0},
      {"non-digits ring the bell", "1", "18", T("1x") + key::Enter, 1, 0, 1},
      {"no more than a byte holds", "0", "300", T("256") + T("255"), 255, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts run over the whole test, so each case compares them with their state at its
    // start.
    const int beeps = Beeps(), bells = Bells();
    Keys(c.keys);
    std::uint8_t value = 7;
    AskNumber(console, editor, 10, 5, "Canal", c.low, c.high, value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Beeps() - beeps, c.beeps);
    EXPECT_EQ(Bells() - bells, c.bells);
    // A key left over would be read by the dialog of the next case.
    ExpectAllKeysUsed();
  }
}

TEST_F(NumberDialogsTest, AskNumberWithUnitShowsTheUnitAfterTheField) {
  FillScreen();
  const std::string before = Screen();
  // The first snapshot shows the empty field and the second one the field holding 15. The 0 then
  // completes 150, and no Enter is needed.
  SnapThen(T("15"));
  SnapThen(T("0"));  // the third digit ends the entry
  std::uint8_t value = 7;
  AskNumberWithUnit(console, editor, 10, 5, "Tempo", false, "1", "200", 1, 200, value);
  EXPECT_EQ(value, 150);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0].Slice(7, 9, 31), "│Tempo :      * 10 ms │");
  EXPECT_EQ(snapshots[0].cursor.x, 18);
  EXPECT_EQ(snapshots[1].Slice(7, 9, 31), "│Tempo : 15   * 10 ms │");
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()),
            "[Esc] : menu précédent  [E]ntrez un nombre entre [1] et [200]");
  ExpectCallerStateBack(before);

  // Snapshots add up within a test, so this one has index 2. Esc leaves the 150 of the first
  // dialog in place.
  SnapThen(Script{key::Esc});
  AskNumberWithUnit(console, editor, 10, 5, "Sonnerie", true, "1", "60", 1, 60, value);
  EXPECT_EQ(snapshots[2].Slice(7, 10, 33), "Sonnerie :      s       ");
  EXPECT_EQ(value, 150);
}

// The two strings are for the hint and the two bytes are the real bounds. With "1" shown and 10 as
// the bound, 5 is refused with a beep and 10 is taken.
TEST_F(NumberDialogsTest, AskNumberWithUnitTakesItsBoundsFromTheBytes) {
  struct Case {
    Script keys;
    std::uint8_t value;
    int beeps;
  } cases[] = {
      {T("5") + key::Enter + T("10") + key::Enter, 10, 1},  // the hint says 1, the bound is 10
      {T("201") + T("200"), 200, 1},
      {Script{key::Esc}, 7, 0},
  };
  for (const Case& c : cases) {
    const int beeps = Beeps();
    Keys(c.keys);
    std::uint8_t value = 7;
    AskNumberWithUnit(console, editor, 10, 5, "Tempo", false, "1", "200", 10, 200, value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Beeps() - beeps, c.beeps);
    ExpectAllKeysUsed();
  }
}

// Three of the five tones are asked. Tone 1 takes 50, and tone 2 is skipped by Esc and keeps 9.
// Tone 3 refuses 0 and 201, which makes the two beeps, and then takes 200.
TEST_F(NumberDialogsTest, AskToneDurationsAsksEachToneAndSkipsOnEsc) {
  SnapThen(T("50") + key::Enter);
  SnapThen(Script{key::Esc});
  SnapThen(T("0") + key::Enter + T("201") + T("200"));
  std::array<bool, 5> changed{true, true, true, true, true};
  std::array<std::uint8_t, 5> durations{9, 9, 9, 9, 9};
  AskToneDurations(console, editor, 20, 5, 3, changed, durations);
  // The flags all start true, so this shows that the dialog clears the flag of a skipped tone and
  // also those of tones 4 and 5, which were not asked.
  EXPECT_EQ(changed, (std::array<bool, 5>{true, false, true, false, false}));
  EXPECT_EQ(durations, (std::array<std::uint8_t, 5>{50, 9, 200, 9, 9}));
  EXPECT_EQ(Beeps(), 2);
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[0].Slice(7, 11, 53), "│Nouvelle durée du ton 1 :      * 10 ms   │");
  EXPECT_EQ(snapshots[1].Slice(7, 12, 37), "Nouvelle durée du ton 2 : ");
  EXPECT_EQ(snapshots[2].Slice(7, 12, 37), "Nouvelle durée du ton 3 : ");
  // Esc moves on to the next tone while there is one; at the last tone the hint offers the menu
  // instead.
  const char* next = "[Esc] : durée suivante  [E]ntrez un nombre entre [1] et [200]";
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()), next);
  EXPECT_EQ(snapshots[1].Hint(KeyAttribute()), next);
  EXPECT_EQ(snapshots[2].Hint(KeyAttribute()),
            "[Esc] : menu précédent  [E]ntrez un nombre entre [1] et [200]");
}

TEST_F(NumberDialogsTest, AskToneDurationsWithNoToneAsksNothing) {
  const std::string before = Screen();
  std::array<bool, 5> changed{true, true, true, true, true};
  std::array<std::uint8_t, 5> durations{9, 9, 9, 9, 9};
  AskToneDurations(console, editor, 20, 5, 0, changed, durations);
  // Even with no tone to ask, the flags that came in as true are cleared, while the durations
  // stay.
  EXPECT_EQ(changed, (std::array<bool, 5>{}));
  EXPECT_EQ(durations, (std::array<std::uint8_t, 5>{9, 9, 9, 9, 9}));
  EXPECT_EQ(Screen(), before);
}

}  // namespace
}  // namespace px3

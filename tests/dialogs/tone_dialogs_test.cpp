/*
 * Tests the dialogs that ask for one tone, for a sequence of free or fixed length, and for a yes
 * or no on each tone. Keys are queued before each call, at once or as a stage that is typed after
 * a snapshot. A key that a dialog refuses rings the bell, so the bell counts show which keys were
 * turned away. The preset tones and flags show what Esc changes, which is not the same in every
 * dialog.
 */
#include "dialogs/tone_dialogs.h"

#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

class ToneDialogsTest : public DialogFixture {};

// Tone digits are 0 to 9 and A to E, so F rings the bell and the following 7 is taken. One valid
// digit ends the entry without Enter. Enter on the empty field also rings, which leaves Esc as the
// way out that keeps the old tone.
TEST_F(ToneDialogsTest, AskToneTakesOneToneDigit) {
  struct Case {
    const char* name;
    Script keys;
    char tone;
    int bells;
  } cases[] = {
      {"lower case comes back as a capital", T("b"), 'B', 0},
      {"F is no tone digit", T("F7"), '7', 1},
      {"Enter on the empty field is refused", Script{key::Enter} + T("E"), 'E', 1},
      {"Esc keeps the tone", Script{key::Esc}, '3', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bells = Bells();
    Keys(c.keys);
    char tone = '3';
    AskTone(console, editor, 10, 5, tone);
    EXPECT_EQ(tone, c.tone);
    EXPECT_EQ(Bells() - bells, c.bells);
    ExpectAllKeysUsed();
  }
}

TEST_F(ToneDialogsTest, AskToneWindowAndHint) {
  const std::string before = Screen();
  SnapThen(T("4"));
  char tone = '3';
  AskTone(console, editor, 10, 5, tone);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].Slice(7, 14, 36), "│Nouveau ton :        │");
  // The border is at column 14 and "Nouveau ton : " takes 14 cells from column 15, so the
  // one-digit field is at column 29.
  EXPECT_EQ(snapshots[0].cursor.x, 29);
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()),
            "[Esc] : menu précédent  [E]ntrez la tonalité entre [0] et [E]");
  EXPECT_EQ(Screen(), before);
}

// Here Esc does not keep the old value: like Enter on an empty field, it gives an empty sequence
// in place of "999". In "3F4" the F rings and is dropped, which leaves "34".
TEST_F(ToneDialogsTest, AskToneSequenceTakesUpToFiveTones) {
  struct Case {
    const char* name;
    Script keys;
    std::string sequence;
    int bells;
  } cases[] = {
      {"the fifth tone ends the entry", T("12abe"), "12ABE", 0},
      {"Enter at any length", T("3F4") + key::Enter, "34", 1},
      {"Esc empties the sequence", T("12") + key::Esc, "", 0},
      {"an empty Enter empties it too", Script{key::Enter}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bells = Bells();
    SnapThen(c.keys);
    std::string sequence = "999";
    AskToneSequence(console, editor, 10, 5, sequence);
    EXPECT_EQ(sequence, c.sequence);
    EXPECT_EQ(Bells() - bells, c.bells);
    ExpectAllKeysUsed();
  }
  // Taken when the last case began to wait, before its keys were typed, so the field is still
  // empty.
  EXPECT_EQ(snapshots.back().Slice(7, 4, 38), "│Nouvelle séquence :              │");
  EXPECT_EQ(snapshots.back().Hint(KeyAttribute()),
            "[Esc] : menu précédent  [E]ntrez au max 5 tons chaque ton entre [0] et [E]");
}

// The entry ends by itself at the full length. With length 4, Enter after 123 rings the bell and
// the entry goes on, until the a completes "123A".
TEST_F(ToneDialogsTest, AskFixedToneSequenceNeedsTheFullLength) {
  struct Case {
    const char* name;
    // False allows 0 to 9 only, so the A of "A12" rings the bell and is not entered.
    bool toneDigits;
    int length;
    Script keys;
    std::string sequence;
    int bells;
    const char* hint;
  } cases[] = {
      {"Enter refused before the fourth tone", true, 4, T("123") + key::Enter + T("a"), "123A", 1,
       "[Esc] : menu précédent  [E]ntrez 4 tons chaque ton entre [0] et [E]"},
      {"Esc empties the sequence", true, 4, T("12") + key::Esc, "", 0,
       "[Esc] : menu précédent  [E]ntrez 4 tons chaque ton entre [0] et [E]"},
      {"digits only", false, 2, T("A12"), "12", 1,
       "[Esc] : menu précédent  [E]ntrez 2 tons chaque ton entre [0] et [9]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bells = Bells();
    snapshots.clear();
    SnapThen(c.keys);
    std::string sequence = "999";
    AskFixedToneSequence(console, editor, c.toneDigits, 10, 5, c.length, sequence);
    EXPECT_EQ(sequence, c.sequence);
    EXPECT_EQ(Bells() - bells, c.bells);
    ExpectAllKeysUsed();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].Hint(KeyAttribute()), c.hint);
    // The window has the same width for two tones as for four.
    EXPECT_EQ(snapshots[0].Slice(7, 4, 31), "│Nouvelle séquence :       │");
  }
}

// Esc gives no way out here: it rings the bell and the question stays until O or N is typed.
TEST_F(ToneDialogsTest, AskToneFlagsAsksEveryToneWithoutEscape) {
  const std::string before = Screen();
  SnapThen(Script{key::Esc} + T("O"));
  SnapThen(T("n"));
  std::array<bool, 5> flags{false, true, true, true, true};
  AskToneFlags(console, 20, 5, ToneQuestion::kShownAtPowerOn, 2, flags);
  // Two tones were asked, and both flags changed from their presets. The other three keep the
  // caller's values, whereas AskToneDurations clears the flags it does not ask about.
  EXPECT_EQ(flags, (std::array<bool, 5>{true, false, true, true, true}));
  EXPECT_EQ(Bells(), 1);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0].Slice(7, 4, 51), "│ton 1 affiché à la mise sous tension O/N?     │");
  EXPECT_EQ(snapshots[1].Slice(7, 5, 10), "ton 2 ");
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()), "Tapez O ou N");
  // The question starts at column 5 and takes 42 cells with its last blank, so the answer goes to
  // column 47.
  EXPECT_EQ(snapshots[0].cursor.x, 47);
  EXPECT_EQ(Screen(), before);

  SnapThen(T("o"));
  AskToneFlags(console, 20, 5, ToneQuestion::kVariable, 1, flags);
  EXPECT_EQ(snapshots[2].Slice(7, 5, 24), "Ton 1 variable O/N? ");
  EXPECT_FALSE(snapshots[2].Hint(KeyAttribute()).empty());
  EXPECT_TRUE(flags[0]);

  // No keys are queued for this call, so it has to return without waiting for one.
  AskToneFlags(console, 20, 5, ToneQuestion::kVariable, 0, flags);  // asks nothing
  EXPECT_EQ(Screen(), before);
}

}  // namespace
}  // namespace px3

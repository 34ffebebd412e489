/*
 * Writes tone sequences into a console region and reads the cells back, one test for the text and
 * one for the colours.
 */
#include "selcall/sequence_view.h"

#include <gtest/gtest.h>

#include "config/sequence_ops.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

class SequenceViewTest : public testing::UiFixture {};

TEST_F(SequenceViewTest, ShowWritesTheTonesInUseThenTheirDurations) {
  ToneSequences all;
  ToneSequence& special = all.specialSequences[0];
  special.tones = "3F4FF";  // as a loaded image can hold it
  // The count decides what is shown, not the string's length: the tones after 3 and F stay off the
  // row.
  special.toneCount = 2;
  special.standard = 1;
  // Durations are kept in tens of milliseconds, so 7 and 20 read 70 and 200.
  special.durations = {7, 20, 0, 0, 0};
  console.SetOutputRegion(1, 1, 44, 3);
  console.SetBackground(15);
  console.SetForeground(0);
  ShowSequenceNumber(console, all, 9, true);
  EXPECT_EQ(Slice(1, 1, 27), "spéciale 1 ZVEI1   3    F  ");
  EXPECT_EQ(Slice(2, 1, 27), "durées (en ms)  :   70  200");
}

TEST_F(SequenceViewTest, RegularTonesTakeTheirFlagColours) {
  VariableToneSequence s;
  s.name = "appel     ";
  SetTones("12", s);
  s.variableTones = {true, false, false, false, false};
  console.SetOutputRegion(1, 1, 44, 3);
  console.SetBackground(15);
  console.SetForeground(0);
  const std::uint8_t text = console.attribute();
  ShowSequence(console, s, false);
  const Palette& p = console.palette();
  EXPECT_EQ(AttrAt(20, 1),
            p.variableToneColours.background << 4 | p.variableToneColours.foreground);
  EXPECT_EQ(AttrAt(25, 1),
            p.fixedToneColours.background << 4 | p.fixedToneColours.foreground);
  // Columns 20 and 25 hold the two tones; past them the row is back in the text's own colours.
  EXPECT_EQ(AttrAt(28, 1), text);
  EXPECT_EQ(Slice(2, 1, 17), "durées (en ms) : ");
}

}  // namespace
}  // namespace px3

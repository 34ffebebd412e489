/*
 * Checks the functions that look up and edit tone sequences, then the view that draws them on the
 * console. A sequence has five tone places, filled up with F, and a count of those in use; flags
 * and durations go with the places. The edit tests follow that count, because variable flags
 * matter only for tones in use. The view tests read back the characters and colours drawn.
 */
#include "config/sequence_ops.h"

#include <gtest/gtest.h>

#include "config/display_symbols.h"
#include "selcall/sequence_view.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

TEST(SequenceOpsTest, NumbersResolveToRegularThenSpecialSequences) {
  ToneSequences all;
  EXPECT_EQ(SequenceByNumber(all, 1), &all.sequences[0]);
  EXPECT_EQ(SequenceByNumber(all, 8), &all.sequences[7]);
  EXPECT_EQ(SequenceByNumber(all, 9), &all.specialSequences[0]);
  EXPECT_EQ(SequenceByNumber(all, 12), &all.specialSequences[3]);
  // Numbers on either side of 1 to 12 give a null pointer, so a caller has to check before using
  // the result.
  for (int outside : {0, 13, 15, -1}) EXPECT_EQ(SequenceByNumber(all, outside), nullptr);
}

TEST(SequenceOpsTest, FewerTonesClearTheFlagsBehindThemAndAreNotCounted) {
  VariableToneSequence s;
  SetTones("12345", s);
  SetVariableTones({true, false, true, true, true}, s);
  EXPECT_EQ(CountVariableTones(s), 4);
  // Two tones remain, so only the first two flags, true and false, are kept and the count falls
  // from 4 to 1.
  SetTones("98", s);
  EXPECT_EQ(GetTones(s), "98FFF");
  EXPECT_EQ(ToneCount(s), 2);
  EXPECT_EQ(GetVariableTones(s), (ToneFlags{true, false, false, false, false}));
  EXPECT_EQ(CountVariableTones(s), 1);
  SetTones("", s);
  EXPECT_EQ(GetTones(s), "FFFFF");
  EXPECT_EQ(CountVariableTones(s), 0);
}

TEST(SequenceOpsTest, OnlyFlaggedDurationsChange) {
  ToneSequence s;
  s.durations = {1, 2, 3, 4, 5};
  SetDurations({true, false, true, false, false}, {9, 9, 9, 9, 9}, s);
  EXPECT_EQ(s.durations, (std::array<std::uint8_t, 5>{9, 2, 9, 4, 5}));
}

TEST(SequenceOpsTest, VariableCountsReachNumbersAndDisplaySymbols) {
  RadioConfig config;
  // Tones 2, 4 and 5 are variable. Four tones in use take in two of them, five take in three, and
  // two take in one.
  const ToneFlags flags{false, true, false, true, true};
  UpdateVariableCounts(config, kRelaySequence, flags, 4);
  UpdateVariableCounts(config, kCallSequence, flags, 5);
  UpdateVariableCounts(config, kSubscriberSequence, flags, 2);
  for (const AbbreviatedNumber& n : config.selcall.abbreviatedNumbers) {
    EXPECT_EQ(n.relayVariableCount, 2);
    EXPECT_EQ(n.callVariableCount, 3);
  }
  EXPECT_EQ(SymbolOf(config.display, kSymbolRelayCode).length, 2);
  EXPECT_EQ(SymbolOf(config.display, kSymbolCallCode).length, 3);
  EXPECT_EQ(SymbolOf(config.display, kSymbolSubscriber).length, 1);
  EXPECT_TRUE(SymbolOf(config.display, kSymbolSubscriber).mandatory);
}

class SequenceViewTest : public testing::UiFixture {};

TEST_F(SequenceViewTest, ShowWritesTheTonesInUseThenTheirDurations) {
  ToneSequences all;
  ToneSequence& special = all.specialSequences[0];
  // The F between 3 and 4 is a tone in use here, so the count of 2, not the first F, decides where
  // drawing stops.
  special.tones = "3F4FF";  // as a loaded image can hold it
  special.toneCount = 2;
  special.standard = 1;
  special.durations = {7, 20, 0, 0, 0};
  console.SetOutputRegion(1, 1, 44, 3);
  console.SetBackground(15);
  console.SetForeground(0);
  ShowSequenceNumber(console, all, 9, true);
  EXPECT_EQ(Slice(1, 1, 27), "spéciale 1 ZVEI1   3    F  ");
  // Durations are held in units of 10 ms: 7 and 20 are shown as 70 and 200.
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
  // Read before drawing, to check that the text colours are back after the last tone.
  const std::uint8_t text = console.attribute();
  ShowSequence(console, s, false);
  const Palette& p = console.palette();
  // AttrAt takes the column first, unlike Slice, which takes the row first. The background is the
  // high half of the attribute.
  EXPECT_EQ(AttrAt(20, 1),
            p.variableToneColours.background << 4 | p.variableToneColours.foreground);
  EXPECT_EQ(AttrAt(25, 1),
            p.fixedToneColours.background << 4 | p.fixedToneColours.foreground);
  EXPECT_EQ(AttrAt(28, 1), text);
  EXPECT_EQ(Slice(2, 1, 17), "durées (en ms) : ");
}

}  // namespace
}  // namespace px3

/*
 * Checks how tone sequences are found by number and edited, and what an edit carries along. One
 * numbering covers both kinds: 1 to 8 are the regular sequences, which have a variable flag per
 * tone, and 9 to 12 the special ones, which have none. Setting tones also refreshes the tone count
 * and the flags. For the relay, call and subscriber sequences, the number of variable tones is
 * copied on to the abbreviated numbers or the display symbols, so those copies must follow each
 * change.
 */
#include "config/sequence_ops.h"

#include <gtest/gtest.h>

#include "config/display_symbols.h"

namespace px3 {
namespace {

TEST(SequenceOpsTest, NumbersResolveToRegularThenSpecialSequences) {
  ToneSequences all;
  EXPECT_EQ(SequenceByNumber(all, 1), &all.sequences[0]);
  EXPECT_EQ(SequenceByNumber(all, 8), &all.sequences[7]);
  EXPECT_EQ(SequenceByNumber(all, 9), &all.specialSequences[0]);
  EXPECT_EQ(SequenceByNumber(all, 12), &all.specialSequences[3]);
  // Numbers outside 1 to 12 give a null pointer, which callers have to check before use.
  for (int outside : {0, 13, 15, -1}) EXPECT_EQ(SequenceByNumber(all, outside), nullptr);
}

TEST(SequenceOpsTest, FewerTonesClearTheFlagsBehindThemAndAreNotCounted) {
  VariableToneSequence s;
  SetTones("12345", s);
  SetVariableTones({true, false, true, true, true}, s);
  EXPECT_EQ(CountVariableTones(s), 4);
  // Two tones leave positions 3 to 5 as the filler F and drop their flags. Of the flags 1, 3, 4
  // and 5 set above, the first alone remains, so the count falls from 4 to 1.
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
  // Flags count only within the tone count passed with them. Tones 2, 4 and 5 are flagged, so a
  // length of 4 gives 2 variable tones, 5 gives 3 and 2 gives 1.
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

// The screens type tones, the named fields may give fillers: both go
// through one rule.
TEST(SequenceOpsTest, SettingTonesKeepsFillersAndUpdatesWhatFollowsTheSequence) {
  struct Case {
    int number;
    const char* tones;
    const char* stored;
    int count;
    ToneFlags flags;  // from all five set
    int relayCount;   // of the abbreviated numbers
  };
  // A filler between tones stays in place: "1F3" counts two tones, yet keeps three flags because
  // its last tone is in position 3. Input beyond five tones is cut off, as "ABCDE12" shows.
  const Case cases[] = {
      {kRelaySequence, "12", "12FFF", 2, {true, true, false, false, false}, 2},
      {kRelaySequence, "1F3", "1F3FF", 2, {true, true, true, false, false}, 2},
      {kRelaySequence, "", "FFFFF", 0, {}, 0},
      {kCallSequence, "1234", "1234F", 4, {true, true, true, true, false}, 5},
      {9, "ABCDE12", "ABCDE", 5, {true, true, true, true, true}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + c.tones);
    RadioConfig config;
    for (int n = 1; n <= kRegularSequenceCount; ++n) {
      SetTones("12345", RegularSequence(config.toneSequences, n));
      RegularSequence(config.toneSequences, n).variableTones.fill(true);
    }
    // The starting value 5 differs from what the relay cases expect, so it shows both that they
    // update the count and that the call and special sequences leave it alone.
    for (AbbreviatedNumber& a : config.selcall.abbreviatedNumbers) a.relayVariableCount = 5;
    SetSequenceTones(config, c.number, c.tones);
    const ToneSequence& s = *SequenceByNumber(config.toneSequences, c.number);
    EXPECT_EQ(s.tones, c.stored);
    EXPECT_EQ(s.toneCount, c.count);
    // Special sequences have no variable flags to compare, so the flags given in the row for
    // number 9 are not looked at.
    if (c.number <= kRegularSequenceCount) {
      EXPECT_EQ(RegularSequence(config.toneSequences, c.number).variableTones, c.flags);
    }
    EXPECT_EQ(config.selcall.abbreviatedNumbers[0].relayVariableCount, c.relayCount);
  }
  RadioConfig config;
  const ToneSequences before = config.toneSequences;
  SetSequenceTones(config, 13, "123");  // names no sequence
  SetSequenceVariableTones(config, 9, {true, true, true, true, true});  // no variable tones
  for (int n = 1; n <= kRegularSequenceCount + kSpecialSequenceCount; ++n) {
    EXPECT_EQ(SequenceByNumber(config.toneSequences, n)->tones,
              SequenceByNumber(before, n)->tones);
  }
  // Number 9 comes right after the last regular sequence, whose flags would be the ones changed if
  // the number were taken for a regular one.
  EXPECT_EQ(RegularSequence(config.toneSequences, kRegularSequenceCount).variableTones,
            RegularSequence(before, kRegularSequenceCount).variableTones);
}

}  // namespace
}  // namespace px3

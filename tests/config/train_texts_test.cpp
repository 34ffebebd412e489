/*
 * Checks the text lines that describe tone sequences, sequence trains and call-back sequences. The
 * lines are built in code page 437 and converted to UTF-8 here, so that the expected accents can
 * be written directly. Trains and call-backs refer to sequences by number, so their lines depend
 * on the names and tones held in the configuration, and an empty or unknown number gets wording of
 * its own.
 */
#include "config/train_texts.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "config/sequence_ops.h"
#include "config/sequence_texts.h"

namespace px3 {
namespace {

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> utf8;
  for (const std::string& line : lines) utf8.push_back(Cp437ToUtf8(line));
  return utf8;
}

TEST(SequenceTextsTest, TonesInUseInFiveColumnsThenTheirDurations) {
  ToneSequences all;
  ToneSequence& special = all.specialSequences[1];
  special.tones = "9AF3F";  // a loaded image can hold a gap
  special.toneCount = 3;
  special.standard = 1;
  // Durations are stored in units of 10 ms, so 200 is shown as 2000. The tone count of 3 decides
  // how many positions appear: the gap F is shown as the third, while the 3 behind it and the two
  // durations of 9 are left out.
  special.durations = {7, 200, 3, 9, 9};
  const auto text = SequenceTextOf(all, 10);
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->variable.empty());
  EXPECT_EQ(Utf8(text->Lines()),
            (std::vector<std::string>{"spéciale 2 ZVEI1   9    A    F            ",
                                      "durées (en ms)  :   70 2000   30"}));
  EXPECT_FALSE(SequenceTextOf(all, 13));
}

TEST(SequenceTextsTest, RegularSequencesSayWhichTonesAreVariable) {
  VariableToneSequence s;
  s.name = "appel     ";
  s.tones = "12FFF";
  s.toneCount = 2;
  s.durations = {7, 20, 0, 0, 0};
  s.variableTones = {true, false, true, false, false};  // the third is not in use
  // The result has one element per tone in use, not five, so the flag on the third position
  // disappears.
  EXPECT_EQ(TextOf(s).variable, (std::vector<bool>{true, false}));
  EXPECT_EQ(Cp437ToUtf8(TextOf(s).durations), "durées (en ms) :    70  200");
  EXPECT_EQ(VariableTonesLine(4, s), "tons variables : 1");
  EXPECT_EQ(Cp437ToUtf8(VariableTonesLine(kIdentitySequence, VariableToneSequence{})),
            "tons affichés à la mise sous tension : aucun");
}

TEST(TrainTextsTest, EachEntryNamesItsSequenceAndTheInterSequenceFromColumn22) {
  RadioConfig config;
  config.toneSequences.sequences[0].name = "identité  "_cp;
  config.toneSequences.specialSequences[3].name = "spéciale 4"_cp;
  config.trains.interSequenceDurations = {20, 30, 40, 50, 60};
  SequenceTrain train;
  train.sequence = {1, kEmptyEntry, 12, 13, 1, kEmptyEntry, kEmptyEntry, kEmptyEntry,
                    kEmptyEntry, kEmptyEntry};
  // Inter-sequence numbers count from 1, and 0 means none: 1 picks the duration 20, shown as 200
  // ms, and 5 picks 60, shown as 600 ms. With five durations, 6 is unknown. An empty entry between
  // used ones still gets its line, but the five at the end give none.
  train.inter = {0, 1, 5, 6, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(Utf8(TrainEntryLines(config.toneSequences, config.trains, train)),
            (std::vector<std::string>{
                "   identité     +    pas d'interséquence",
                "   vide         +    interséquence de  200 ms",
                "   spéciale 4   +    interséquence de  600 ms",
                "   inconnue     +    interséquence n°6 inconnue",
                "   identité     +    interséquence de  300 ms",
            }));
  EXPECT_TRUE(TrainEntryLines(config.toneSequences, config.trains, SequenceTrain{}).empty());
}

TEST(TrainTextsTest, CallBackSequencesOrWhatTheirEntryHolds) {
  RadioConfig config;
  config.toneSequences.sequences[1].name = "état      "_cp;
  struct Case {
    std::uint8_t emit, receive;
    std::vector<std::string> lines;
  };
  // Each tone position takes five columns, and these stay as blanks when the sequence has no
  // tones.
  const std::string noTone(5 * kToneCount, ' ');
  const Case cases[] = {
      {kEmptyEntry, 14,
       {"Séquence à l'émission :", "aucune séquence", "", "Séquence à la réception :",
        "séquence inconnue", ""}},
      {2, kEmptyEntry,
       {"Séquence à l'émission :", "état      " + Cp437ToUtf8(StandardText(0)) + noTone,
        "durées (en ms) : ", "Séquence à la réception :", "aucune séquence", ""}},
  };
  for (const Case& c : cases) {
    config.trains.callBackEmitSequence = c.emit;
    config.trains.callBackReceiveSequence = c.receive;
    // The braces turn the bytes into int, since a stream would print a std::uint8_t as a
    // character.
    EXPECT_EQ(Utf8(CallBackLines(config)), c.lines) << int{c.emit} << " " << int{c.receive};
  }
}

}  // namespace
}  // namespace px3

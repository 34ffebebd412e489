/*
 * Checks how RecogniseProgrammingMode infers a simplified programming mode from tone sequences and
 * trains. It first needs one standard and matching durations across the sequences that have tones;
 * without them the standard is kMixedStandards and no pattern is reported. With them, trains 1 and
 * 2 are matched against the standard call patterns, and the telephone pattern is matched
 * separately. Small builders make the inputs, and a last test feeds back trains made by
 * StandardCallTrain.
 */
#include "image/codec_programming_mode.h"

#include <gtest/gtest.h>

#include <functional>

namespace px3 {
namespace {

// Regular sequence n (1..8) or special sequence n - 8 with `tones` tones of
// one standard and duration.
void Give(ToneSequences& all, int n, int tones, std::uint8_t standard, std::uint8_t duration) {
  // The cast gives both branches the same base type, so one reference can serve regular and
  // special sequences. For example, n = 10 selects specialSequences[1].
  ToneSequence& s = n <= 8 ? static_cast<ToneSequence&>(all.sequences[n - 1])
                           : all.specialSequences[n - 9];
  // The count must lie between 0 and 5, since a negative 5 - tones would become a huge length.
  // Four tones give "1111F".
  s.tones = std::string(static_cast<std::size_t>(tones), '1') +
            std::string(static_cast<std::size_t>(5 - tones), 'F');
  s.toneCount = static_cast<std::uint8_t>(tones);
  s.standard = standard;
  // All positions get the duration, even those past the last tone; cases that need another value
  // there overwrite it afterwards.
  s.durations.fill(duration);
}

// Every regular sequence with five CCIR tones of 100 ms, the special ones empty.
ToneSequences AllCcir() {
  ToneSequences all;
  for (int n = 1; n <= 8; ++n) Give(all, n, 5, kCcir, 10);
  return all;
}

TrainSettings WithTrains(std::initializer_list<std::pair<int, SequenceTrain>> trains) {
  TrainSettings settings;
  // Trains are numbered from 1 here and stored from 0. Those not listed keep their default
  // content.
  for (const auto& [t, train] : trains) settings.sequenceTrains[t - 1] = train;
  return settings;
}

TrainSettings Telephone() {
  TrainSettings settings;
  for (const PatternTrain& p : TelephonePattern()) settings.sequenceTrains[p.train - 1] = p.entries;
  return settings;
}

// Sequences come from a function, so each case builds its own set when it runs. The expected
// values are, in order, standard, tone duration, call preset and telephone flag.
struct Case {
  const char* what;
  std::function<ToneSequences()> sequences;
  TrainSettings trains;
  ProgrammingMode expected;
};

TEST(ProgrammingModeRecognition, Cases) {
  const auto ccir = [] { return AllCcir(); };
  // Preset 0 means no pattern, 1 without signature, 2 call then signature and 3 signature then
  // call; a leading relay entry adds 10. Train pairs are (sequence, inter-sequence). The two
  // trains mirror each other with sequences 1 and 4 swapped, their inter-sequences must agree, and
  // the last one must be 0. So {3,5},{1,2},{4,0} with {3,5},{4,2},{1,0} gives 13.
  const Case cases[] = {
      {"all CCIR 100 ms, specials empty", ccir, {}, {kCcir, 10, 0, false}},
      {"empty regular sequences are skipped",
       [] {
         // Sequences 2, 6 and special 2 agree on standard and duration; their differing tone
         // counts of 3, 2 and 4 do not matter.
         ToneSequences all;
         Give(all, 2, 3, kZvei2, 7);
         Give(all, 6, 2, kZvei2, 7);
         Give(all, 10, 4, kZvei2, 7);
         return all;
       },
       {},
       {kZvei2, 7, 0, false}},
      {"no regular sequence with a tone",
       [] {
         // A special sequence alone cannot supply the common standard, so even the telephone
         // trains go unreported.
         ToneSequences all;
         Give(all, 9, 5, kCcir, 10);
         return all;
       },
       Telephone(),
       {kMixedStandards, 0, 0, false}},
      {"one special duration of 70 ms hides every pattern",
       [] {
         ToneSequences all = AllCcir();
         Give(all, 9, 5, kCcir, 10);
         // Position 3 is the fourth of five tones, so this duration is in use and breaks the
         // match.
         all.specialSequences[0].durations[3] = 7;
         return all;
       },
       Telephone(),
       {kMixedStandards, 0, 0, false}},
      {"special durations past its tones do not count",
       [] {
         ToneSequences all = AllCcir();
         Give(all, 11, 2, kCcir, 10);
         // Position 2 is the third tone, but this sequence has two, so the value is not compared.
         all.specialSequences[2].durations[2] = 7;
         return all;
       },
       {},
       {kCcir, 10, 0, false}},
      {"a special sequence in another standard",
       [] {
         ToneSequences all = AllCcir();
         // A single tone is enough for a special sequence to take part in the comparison.
         Give(all, 12, 1, kEea, 10);
         return all;
       },
       {},
       {kMixedStandards, 0, 0, false}},
      {"regular durations compared position by position",
       [] {
         ToneSequences all = AllCcir();
         // Durations may vary within a sequence as long as the sequences agree with each other.
         // The value reported is 10, from the first position.
         for (auto& s : all.sequences) s.durations = {10, 8, 8, 8, 8};
         return all;
       },
       {},
       {kCcir, 10, 0, false}},
      {"a regular sequence in another standard",
       [] {
         ToneSequences all = AllCcir();
         all.sequences[4].standard = kZvei1;
         return all;
       },
       {},
       {kMixedStandards, 0, 0, false}},
      {"an unknown standard shared by all is no common standard",
       [] {
         ToneSequences all;
         for (int n = 1; n <= 8; ++n) Give(all, n, 5, 7, 10);
         return all;
       },
       {},
       {kMixedStandards, 0, 0, false}},
      {"relay first, without signature",
       ccir,
       WithTrains({{1, MakeTrain({{3, 2}, {4, 0}})}, {2, MakeTrain({{3, 2}, {1, 0}})}}),
       {kCcir, 10, 11, false}},
      {"relay inter-sequences differ",
       ccir,
       WithTrains({{1, MakeTrain({{3, 2}, {4, 0}})}, {2, MakeTrain({{3, 1}, {1, 0}})}}),
       {kCcir, 10, 0, false}},
      {"without signature",
       ccir,
       WithTrains({{1, MakeTrain({{4, 0}})}, {2, MakeTrain({{1, 0}})}}),
       {kCcir, 10, 1, false}},
      {"call then signature",
       ccir,
       WithTrains({{1, MakeTrain({{4, 3}, {1, 0}})}, {2, MakeTrain({{1, 3}, {4, 0}})}}),
       {kCcir, 10, 2, false}},
      {"signature then call, with relay",
       ccir,
       WithTrains(
           {{1, MakeTrain({{3, 5}, {1, 2}, {4, 0}})}, {2, MakeTrain({{3, 5}, {4, 2}, {1, 0}})}}),
       {kCcir, 10, 13, false}},
      {"call then signature with inter-sequences that differ",
       ccir,
       WithTrains({{1, MakeTrain({{4, 3}, {1, 0}})}, {2, MakeTrain({{1, 2}, {4, 0}})}}),
       {kCcir, 10, 0, false}},
      {"a last entry with an inter-sequence",
       ccir,
       WithTrains({{1, MakeTrain({{4, 1}})}, {2, MakeTrain({{1, 0}})}}),
       {kCcir, 10, 0, false}},
      {"telephone interface", ccir, Telephone(), {kCcir, 10, 0, true}},
      {"telephone interface with one entry changed",
       ccir,
       [] {
         TrainSettings t = Telephone();
         // One changed inter-sequence in train 9 is enough to lose the match.
         t.sequenceTrains[8].inter[2] = 2;
         return t;
       }(),
       {kCcir, 10, 0, false}},
      {"telephone interface with one entry more",
       ccir,
       [] {
         TrainSettings t = Telephone();
         // A further entry in train 3 also breaks the match, so a train must equal the pattern as
         // a whole and not merely begin like it.
         t.sequenceTrains[2] = MakeTrain({{5, 0}, {6, 1}, {1, 0}, {2, 0}});
         return t;
       }(),
       {kCcir, 10, 0, false}},
  };
  for (const Case& c : cases) {
    const ProgrammingMode mode = RecogniseProgrammingMode(c.sequences(), c.trains);
    EXPECT_EQ(mode.commonStandard, c.expected.commonStandard) << c.what;
    EXPECT_EQ(mode.commonToneDuration, c.expected.commonToneDuration) << c.what;
    EXPECT_EQ(mode.standardCallPreset, c.expected.standardCallPreset) << c.what;
    EXPECT_EQ(mode.telephonePreset, c.expected.telephonePreset) << c.what;
  }
}

TEST(ProgrammingModeRecognition, PatternsWrittenAreRecognised) {
  for (const bool relay : {false, true}) {
    for (const StandardCallPattern p :
         {kWithoutSignature, kCallThenSignature, kSignatureThenCall}) {
      // Trains 1 and 2 are replaced while the telephone trains stay, which shows that both
      // patterns can be recognised at once.
      TrainSettings trains = Telephone();
      // The second argument selects the train: false builds train 1 and true its mirror, train 2.
      // Both must get the same inter-sequences, or recognition fails.
      trains.sequenceTrains[0] = StandardCallTrain(p, false, relay, 4, 2);
      trains.sequenceTrains[1] = StandardCallTrain(p, true, relay, 4, 2);
      const ProgrammingMode mode = RecogniseProgrammingMode(AllCcir(), trains);
      EXPECT_EQ(mode.standardCallPreset, p + (relay ? 10 : 0)) << int(p) << relay;
      EXPECT_TRUE(mode.telephonePreset);
    }
  }
  const SequenceTrain withRelay = StandardCallTrain(kCallThenSignature, false, true, 4, 2);
  EXPECT_EQ(withRelay.count, 3);
  // Relay sequence 3 comes first with inter-sequence 4, then call 4 with 2, then signature 1 with
  // 0 as the last entry. The seven unused entries hold 15 in both arrays.
  EXPECT_EQ(withRelay.sequence, (std::array<std::uint8_t, 10>{3, 4, 1, 15, 15, 15, 15, 15, 15, 15}));
  EXPECT_EQ(withRelay.inter, (std::array<std::uint8_t, 10>{4, 2, 0, 15, 15, 15, 15, 15, 15, 15}));
}

}  // namespace
}  // namespace px3

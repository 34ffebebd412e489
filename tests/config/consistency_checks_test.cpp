// The consistency checks as a function of the configuration: a configuration
// with every selective-call feature switched on and consistent, and each
// check failing alone from one small change.
#include "config/consistency_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "check_configs.h"
#include "platform/text/cp437.h"
#include "config/sequence_ops.h"

namespace px3::testing {
namespace {

using Change = std::function<void(RadioConfig&)>;

// One change made to a fresh consistent configuration, and the number of the check that must
// report it.
struct Case {
  const char* what;
  Change change;
  int failing;  // 0: all checks pass
};

// The message that reads failure->number is built only when the expectation fails, which is when a
// failure is present.
void ExpectOutcome(const Case& c) {
  RadioConfig config = ConsistentConfig();
  c.change(config);
  const std::optional<CheckFailure> failure = FirstFailedCheck(config);
  if (c.failing == 0) {
    EXPECT_FALSE(failure) << c.what << ": check " << failure->number << " failed";
  } else {
    // ASSERT leaves this function when nothing failed, so the line below never reads an empty
    // optional; the caller's loop still goes on to the next case.
    ASSERT_TRUE(failure) << c.what << ": passed";
    EXPECT_EQ(failure->number, c.failing) << c.what;
  }
}

// The other tables rest on this: a starting configuration that failed some check by itself would
// hide the effect of every change that aims at a later one.
TEST(ConsistencyChecksTest, TheConsistentConfigurationPassesEveryCheck) {
  EXPECT_EQ(FirstFailedCheck(ConsistentConfig()), std::nullopt);
}

// Each check's two lines, exactly as the alert shows them.
TEST(ConsistencyChecksTest, EachCheckFailsAloneWithItsTwoLines) {
  struct Row {
    int number;
    Change change;
    std::string_view line1;
    std::string_view line2;
  };
  // Each row must get past all lower-numbered checks to be reported under its own number, so its
  // change may not disturb them. Rows 16 to 23 break trains 3 to 10 in order, the check number
  // being the train number plus 13. Leading spaces belong to the expected text.
  const Row rows[] = {
      {1, [](RadioConfig& c) { c.typeAndCode.radioType = 5; }, " type de poste non défini"_cp, ""},
      {2, [](RadioConfig& c) { c.channelPlan.channelDigits = 0; }, " aucun canal"_cp,
       " n'est défini"_cp},
      {3, [](RadioConfig& c) { Channel(c, 1).txHundredKHz = 2200; },
       " fréquences des canaux  incompatibles"_cp, "   avec le type de poste"_cp},
      {4, [](RadioConfig& c) { c.functionalities.preferredChannel = 2; },
       " numéro de canal préférentiel"_cp, " associé à un canal non défini"_cp},
      {5, [](RadioConfig& c) { ScanChannels(c, 13); }, " nombre de canaux à scanner"_cp,
       " supérieur à 12"_cp},
      {6, [](RadioConfig& c) { c.display.telephoneDisplay[0] = kSymbolHorn; },
       " affichage non valable"_cp, " pour les séquences choisies"_cp},
      {7, [](RadioConfig& c) { c.selcall.transferChannel = 3; },
       " numéro de canal de transfert"_cp, " associé à un canal non défini"_cp},
      {8, [](RadioConfig& c) { c.selcall.abbreviatedNumbers[8].channel = kNoChannel; },
       " numéros abrégés non conformes aux séquences"_cp, " ou au plan des canaux HF"_cp},
      {9, [](RadioConfig& c) { c.functionalities.comByOc = true; },
       " conflit entre la mise en COM par OC et"_cp,
       " la fin de COM par reception d'une séquence"_cp},
      {10, [](RadioConfig& c) { Flags(c, kStateSequence, {false, false, false, false, true}); },
       " séquence état incompatible avec la séquence identité "_cp,
       " ou nombre de tons variables incorrect"_cp},
      {11, [](RadioConfig& c) { Flags(c, kRelaySequence, {true, true, true, true, false}); },
       " nombre de tons variables"_cp, "dans la séquence relais incorrect"_cp},
      {12, [](RadioConfig& c) { Flags(c, kInterfaceSequence, {false, false, false, false, false}); },
       "nombre de tons variables"_cp, "dans la séquence interface téléphone incorrect"_cp},
      {13, [](RadioConfig& c) { Flags(c, kSubscriberSequence, {true, false, false, false, false}); },
       "nombre de tons variables"_cp, "dans la séquence abonné téléphone incorrect"_cp},
      {14, [](RadioConfig& c) { c.selcall.transferAllowed = false; },
       "nombre de tons variables dans la séquence"_cp,
       "transfert incompatible avec \"transfert autorisé\""_cp},
      {15, [](RadioConfig& c) { c.selcall.fleetsInNetwork = false; },
       "séquence flotte incompatible"_cp,
       "avec séquence appel, état ou avec flotte dans le réseau"_cp},
      {16, [](RadioConfig& c) { BreakTrain(c, 3); },
       "train de séquences décodage téléphone constitué"_cp, "de séquences non valables"_cp},
      {17, [](RadioConfig& c) { BreakTrain(c, 4); },
       "train de séquences appel téléphone constitué"_cp, "de séquences non valables"_cp},
      {18, [](RadioConfig& c) { BreakTrain(c, 5); },
       "train de séquences RA avec code d'état constitué"_cp, "de séquences non valables"_cp},
      {19, [](RadioConfig& c) { BreakTrain(c, 6); },
       "train de séquences émission état constitué"_cp, "de séquences non valables"_cp},
      {20, [](RadioConfig& c) { BreakTrain(c, 7); }, "train de séquences transfert constitué"_cp,
       "de séquences non valables"_cp},
      {21, [](RadioConfig& c) { BreakTrain(c, 8); },
       "train de séquences émission lors de l'appui sur"_cp,
       "alternat constitué de séquences non valables"_cp},
      {22, [](RadioConfig& c) { BreakTrain(c, 9); },
       "train de séquences ack interface téléphone"_cp, " constitué de séquences non valables"_cp},
      {23, [](RadioConfig& c) { BreakTrain(c, 10); }, "train de séquences ack fin de COM"_cp,
       "constitué de séquences non valables"_cp},
      {24, [](RadioConfig& c) { c.trains.callBackEmitSequence = kEmptyEntry; },
       "séquence à l'émission ou à la reception"_cp, " non valable"_cp},
  };
  for (const Row& row : rows) {
    // Built anew for each row, so that changes do not pile up and an earlier row's failure cannot
    // mask this one.
    RadioConfig config = ConsistentConfig();
    row.change(config);
    const std::optional<CheckFailure> failure = FirstFailedCheck(config);
    // The dereference below needs a value, so a row that passes ends the whole test and the rows
    // after it are not run.
    ASSERT_TRUE(failure) << "check " << row.number << " passed";
    EXPECT_EQ(*failure, (CheckFailure{row.number, row.line1, row.line2}));
  }
}

TEST(ConsistencyChecksTest, RadioTypeAndChannels) {
  // Frequencies are in units of 100 kHz and remainders in units of 100 Hz, so 1565 with remainder
  // 250 is 156.525 MHz. The band includes its lower end and excludes its upper one: 1360 passes,
  // 1359 and 2200 fail. Plain type 4 passes because the change leaves the band set for kZA160 in
  // place.
  const Case cases[] = {
      // Type 4 is let through by the first check; with no band it fails the
      // frequencies.
      {"type 4", [](RadioConfig& c) { c.typeAndCode.radioType = 4; }, 0},
      {"type 0xFF", [](RadioConfig& c) { c.typeAndCode.radioType = 0xFF; }, 1},
      {"type 4, no band",
       [](RadioConfig& c) {
         // With both limits at 0 no frequency can lie in the band, so channel 1 fails although its
         // own values are untouched.
         c.typeAndCode.radioType = 4;
         c.typeAndCode.bandLowMHz = c.typeAndCode.bandHighMHz = 0;
       },
       3},
      {"rx without tx", [](RadioConfig& c) { Channel(c, 1).txHundredKHz = kNoFrequency; }, 3},
      {"tx without rx", [](RadioConfig& c) { Channel(c, 1).rxHundredKHz = kNoFrequency; }, 3},
      {"lowest frequency", [](RadioConfig& c) { Channel(c, 1).rxHundredKHz = 1360; }, 0},
      {"below the band", [](RadioConfig& c) { Channel(c, 1).rxHundredKHz = 1359; }, 3},
      {"top of the band excluded", [](RadioConfig& c) { Channel(c, 1).rxHundredKHz = 2200; }, 3},
      {"on the 6.25 kHz grid (156,50625)",
       [](RadioConfig& c) {
         // 62 units of 100 Hz can only say 6.2 kHz; the 10 Hz word carries the exact 625 * 10 Hz =
         // 6.25 kHz, one step of the grid. The next case leaves the word out, and 6.2 kHz is then
         // a multiple of neither 6.25 nor 10 kHz.
         Channel(c, 1).rxRemainder = 62;
         Channel(c, 1).rxTenHzWord = 625;
       },
       0},
      {"62 x 100 Hz with no 10 Hz word: 620 is off both grids",
       [](RadioConfig& c) { Channel(c, 1).rxRemainder = 62; }, 3},
      {"on the 10 kHz grid", [](RadioConfig& c) { Channel(c, 1).txRemainder = 100; }, 0},
      {"on the 6.25 kHz grid (156,52500)", [](RadioConfig& c) { Channel(c, 1).txRemainder = 250; },
       0},
      {"off both grids", [](RadioConfig& c) { Channel(c, 1).txRemainder = 12; }, 3},
      {"a later channel off the band",
       [](RadioConfig& c) {
         // AddChannel first gives channel 18 a valid pair, so the 400 MHz transmit frequency is
         // its only error. It also shows that the check goes on past channel 1.
         AddChannel(c, 18);
         Channel(c, 18).txHundredKHz = 4000;
       },
       3},
      {"an absent channel is not looked at",
       [](RadioConfig& c) { Channel(c, 5).txHundredKHz = 4000; }, 0},
      {"preferred channel 0", [](RadioConfig& c) { c.functionalities.preferredChannel = 0; }, 4},
      {"preferred channel 19", [](RadioConfig& c) { c.functionalities.preferredChannel = 19; }, 4},
      {"12 scanned channels", [](RadioConfig& c) { ScanChannels(c, 12); }, 0},
      {"13 scanned channels, scanning off",
       [](RadioConfig& c) {
         // The same 13 channels fail check 5 in the table above; here the limit of 12 does not
         // apply because scanning is off.
         ScanChannels(c, 13);
         c.functionalities.scanningEnabled = false;
       },
       0},
  };
  for (const Case& c : cases) ExpectOutcome(c);
}

TEST(ConsistencyChecksTest, DisplayRules) {
  // A placed symbol must fill exactly as many cells as its length. PlaceSubscriber sets length and
  // cells to the same value, so its failing case comes from the other rule: 2 cells against the 3
  // variable tones of the subscriber sequence.
  const Case cases[] = {
      {"call code in as many cells as its length",
       [](RadioConfig& c) { PlaceSymbol(c, kSymbolCallCode, 2, 2); }, 0},
      {"call code in fewer cells than its length",
       [](RadioConfig& c) { PlaceSymbol(c, kSymbolCallCode, 3, 2); }, 6},
      {"relay code in more cells than its length",
       [](RadioConfig& c) { PlaceSymbol(c, kSymbolRelayCode, 1, 2); }, 6},
      {"a mismatch of a symbol not placed",
       [](RadioConfig& c) {
         // Length 3 in 2 cells fails when the symbol is placed. PlaceSymbol marks it as placed, so
         // the flag has to be cleared after the call, not before.
         PlaceSymbol(c, kSymbolCallCode, 3, 2);
         SymbolOf(c.display, kSymbolCallCode).placed = false;
       },
       0},
      {"interface over a call code cell",
       [](RadioConfig& c) {
         // The two layouts normally have to agree cell by cell, but the interface symbol may take
         // over a cell that the standard layout gives to the call code.
         c.display.standardDisplay[4] = kSymbolCallCode;
         c.display.telephoneDisplay[4] = kSymbolInterface;
         // One cell is in use, so length 1 keeps the length rule satisfied.
         SymbolOf(c.display, kSymbolCallCode).length = 1;
       },
       0},
      {"interface over a channel cell",
       [](RadioConfig& c) {
         // The same takeover is refused for a channel cell.
         c.display.standardDisplay[4] = kSymbolChannel;
         c.display.telephoneDisplay[4] = kSymbolInterface;
       },
       6},
      {"the same symbol in both layouts",
       [](RadioConfig& c) {
         c.display.standardDisplay[9] = kSymbolLoudspeaker;
         c.display.telephoneDisplay[9] = kSymbolLoudspeaker;
       },
       0},
      {"a symbol in the standard layout only",
       [](RadioConfig& c) { c.display.standardDisplay[9] = kSymbolLoudspeaker; }, 6},
      {"a symbol in the standard layout only, no telephone mode",
       [](RadioConfig& c) {
         // The loudspeaker is missing from the telephone layout, which fails in the case above;
         // with both telephone modes off the layouts are not compared.
         c.display.standardDisplay[9] = kSymbolLoudspeaker;
         NoTelephoneModes(c);
       },
       0},
      {"subscriber cells as many as its variable tones",
       [](RadioConfig& c) { PlaceSubscriber(c, 3); }, 0},
      {"subscriber cells fewer than its variable tones",
       [](RadioConfig& c) { PlaceSubscriber(c, 2); }, 6},
      {"channel number wider than its symbol",
       [](RadioConfig& c) {
         // Length 1, one cell, and the same cell in both layouts satisfy the other display rules,
         // which leaves the two channel digits as the only thing that does not fit.
         SymbolOf(c.display, kSymbolChannel).placed = true;
         SymbolOf(c.display, kSymbolChannel).length = 1;
         c.display.standardDisplay[0] = c.display.telephoneDisplay[0] = kSymbolChannel;
         c.channelPlan.channelDigits = 2;
       },
       6},
  };
  for (const Case& c : cases) ExpectOutcome(c);
}

TEST(ConsistencyChecksTest, SelectiveCallRules) {
  // The starting configuration defines the abbreviated number at index 8 with channel 1, two call
  // digits for the two variable call tones and no relay digits, so one digit fewer or more breaks
  // the match. State and identity differ only in their first tone, 9 against 1, and that still
  // counts when the identity marks it as variable.
  const Case cases[] = {
      {"abbreviated number with fewer call digits",
       [](RadioConfig& c) { c.selcall.abbreviatedNumbers[8].callDigitCount = 1; }, 8},
      {"abbreviated number with extra relay digits",
       [](RadioConfig& c) { c.selcall.abbreviatedNumbers[8].relayDigitCount = 1; }, 8},
      {"abbreviated number on an absent channel",
       [](RadioConfig& c) { c.selcall.abbreviatedNumbers[8].channel = 2; }, 8},
      {"an undefined abbreviated number is not looked at",
       [](RadioConfig& c) {
         // Channel 2 is absent and fails check 8 in the case above; clearing defined takes the
         // entry out of the check.
         c.selcall.abbreviatedNumbers[8].channel = 2;
         c.selcall.abbreviatedNumbers[8].defined = false;
       },
       0},
      {"state fixed tones equal the identity's",
       [](RadioConfig& c) {
         // The state must differ from the identity in a fixed tone. With the last two variable,
         // 123 is compared with the 123 of 12345, and nothing tells the two apart.
         SetTones("12300", RegularSequence(c.toneSequences, kStateSequence));
         Flags(c, kStateSequence, {false, false, false, true, true});
       },
       10},
      {"the identity's power-on flags do not hide a difference",
       [](RadioConfig& c) { Flags(c, kIdentitySequence, {true, false, false, false, false}); }, 0},
      {"three variable relay tones",
       [](RadioConfig& c) { Flags(c, kRelaySequence, {true, true, true, false, false}); }, 0},
      {"two variable interface tones",
       [](RadioConfig& c) { Flags(c, kInterfaceSequence, {true, true, false, false, false}); }, 12},
      {"interface and subscriber free without telephone modes",
       [](RadioConfig& c) {
         // No variable interface tone and five variable subscriber tones would fail checks 12 and
         // 13 if a telephone mode were on.
         NoTelephoneModes(c);
         Flags(c, kInterfaceSequence, {false, false, false, false, false});
         Flags(c, kSubscriberSequence, {true, true, true, true, true});
       },
       0},
      {"decoding the telephone mode alone asks for the interface",
       [](RadioConfig& c) {
         // Decoding stays on, and one of the two modes is enough to require exactly one variable
         // interface tone.
         c.selcall.telephoneModeCall = false;
         Flags(c, kInterfaceSequence, {false, false, false, false, false});
       },
       12},
      {"four variable subscriber tones",
       [](RadioConfig& c) { Flags(c, kSubscriberSequence, {true, true, true, true, false}); }, 0},
      {"five variable subscriber tones",
       [](RadioConfig& c) { Sequence(c, kSubscriberSequence, "00000", {true, true, true, true, true}); },
       13},
      {"transfer not allowed, transfer sequence 00000",
       [](RadioConfig& c) {
         // Without transfer the sequence must be 00000 with no variable tone. Clearing
         // transferAllowed alone fails check 14, because the starting sequence is 12345 with a
         // variable first tone.
         c.selcall.transferAllowed = false;
         Sequence(c, kTransferSequence, "00000", {});
       },
       0},
      {"transfer not allowed, a variable tone in 00000",
       [](RadioConfig& c) {
         c.selcall.transferAllowed = false;
         Sequence(c, kTransferSequence, "00000", {false, false, false, false, true});
       },
       14},
      {"fleet tones without fleets in the network",
       [](RadioConfig& c) { c.selcall.fleetsInNetwork = false; }, 15},
      {"no fleet at all",
       [](RadioConfig& c) {
         // With no fleets in the network the fleet sequence has to be empty; the case above keeps
         // its tones and fails.
         c.selcall.fleetsInNetwork = false;
         SetTones("", RegularSequence(c.toneSequences, kFleetSequence));
       },
       0},
      {"fleets with one variable call tone",
       [](RadioConfig& c) { Flags(c, kCallSequence, {false, false, false, false, true}); }, 15},
      {"call and fleet disagree where both are fixed",
       [](RadioConfig& c) { SetTones("92300", RegularSequence(c.toneSequences, kFleetSequence)); },
       15},
      {"a variable fleet tone is not compared",
       [](RadioConfig& c) {
         // Fleet 92300 clashes with call 12300 in the first tone only, and the variable flag set
         // below removes that tone from the comparison.
         SetTones("92300", RegularSequence(c.toneSequences, kFleetSequence));
         // With the first tone out, fleet and state are compared on tones 2 and 3 alone. The
         // starting state 92345 would match the fleet's 23 there and fail, so it becomes 88300,
         // whose 83 differs.
         SetTones("88300", RegularSequence(c.toneSequences, kStateSequence));
         Flags(c, kFleetSequence, {true, false, false, false, false});
       },
       0},
      {"state and fleet agree wherever both are fixed",
       [](RadioConfig& c) { SetTones("12399", RegularSequence(c.toneSequences, kFleetSequence)); },
       0},
      {"state equals fleet where both are fixed",
       [](RadioConfig& c) {
         // State and fleet both have 923 in their fixed tones, which is the failure wanted here.
         // The first tone stays 9 so that the state still differs from identity 12345 and check 10
         // passes.
         SetTones("92399", RegularSequence(c.toneSequences, kStateSequence));
         Flags(c, kStateSequence, {false, false, false, true, true});
         // The call sequence follows the fleet to 92300, so that a disagreement between those two
         // cannot be what check 15 reports.
         SetTones("92300", RegularSequence(c.toneSequences, kCallSequence));
         Flags(c, kCallSequence, {false, false, false, true, true});
         SetTones("92300", RegularSequence(c.toneSequences, kFleetSequence));
       },
       15},
      {"a train entry naming no sequence",
       [](RadioConfig& c) { c.trains.sequenceTrains[2].sequence[1] = 13; }, 16},
      {"a train entry naming an empty special sequence",
       [](RadioConfig& c) { c.trains.sequenceTrains[2].sequence[1] = 12; }, 16},
      {"a train entry naming a special sequence with tones",
       [](RadioConfig& c) { c.trains.sequenceTrains[2].sequence[1] = 9; }, 0},
      {"entries after the count are not looked at",
       [](RadioConfig& c) { c.trains.sequenceTrains[2].sequence[2] = 0; }, 0},
      {"an empty train is valid", [](RadioConfig& c) { c.trains.sequenceTrains[2].count = 0; }, 0},
      {"broken trains whose features are off",
       [](RadioConfig& c) {
         // With these switches off, none of the broken trains 3 to 10 is reported.
         NoTelephoneModes(c);
         c.functionalities.callBack = false;
         c.selcall.transferAllowed = false;
         // Needed because transfer is now off: the starting tones 12345 would fail check 14 before
         // any train is reached.
         Sequence(c, kTransferSequence, "00000", {});
         c.selcall.pttSuiteOutOfCom = c.selcall.pttSuiteInCom = false;
         c.selcall.endOfComSuite = 0;
         for (int t = 3; t <= 10; ++t) BreakTrain(c, t);
       },
       0},
      {"push-to-talk suite in COM only",
       [](RadioConfig& c) {
         // Either push-to-talk flag alone makes train 8 count; the starting configuration has only
         // the other one set.
         c.selcall.pttSuiteOutOfCom = false;
         c.selcall.pttSuiteInCom = true;
         BreakTrain(c, 8);
       },
       21},
      {"end-of-COM suite on the HP key",
       [](RadioConfig& c) {
         // Suite 2 needs a valid train 10 just as suite 1 does in the starting configuration; only
         // 0, used above, lifts the requirement.
         c.selcall.endOfComSuite = 2;
         BreakTrain(c, 10);
       },
       23},
      {"call-back reception with no tones",
       [](RadioConfig& c) { c.trains.callBackReceiveSequence = 12; }, 24},
      {"call-back reception with no tones, decoding not required",
       [](RadioConfig& c) {
         // Sequence 12 is a special sequence without tones. It is a failure for reception only
         // while decoding is required for COM, as the case above shows.
         c.trains.callBackReceiveSequence = 12;
         c.functionalities.decodingRequiredForCom = false;
       },
       0},
  };
  for (const Case& c : cases) ExpectOutcome(c);
}

// Without selective calls only the first six checks run, and the display
// rules that depend on selective calls do not apply.
TEST(ConsistencyChecksTest, WithoutSelectiveCallsOnlyTheFirstSixRun) {
  RadioConfig config = ConsistentConfig();
  config.selcall.selectiveCallsPresent = false;
  // Every setting from here to the call-back line would fail a check from 7 to 24 if selective
  // calls were present: comByOc check 9, transfer channel 3 check 7, four variable relay tones
  // check 11, and so on.
  config.functionalities.comByOc = true;
  config.selcall.transferChannel = 3;
  Flags(config, kRelaySequence, {true, true, true, true, false});
  Flags(config, kStateSequence, {true, true, true, true, true});
  config.selcall.fleetsInNetwork = false;
  for (int t = 3; t <= 10; ++t) BreakTrain(config, t);
  config.trains.callBackEmitSequence = kEmptyEntry;
  // These two break check 6 itself, with length 3 in 2 cells and 2 cells for 3 variable tones, and
  // show that those display rules are dropped too.
  PlaceSymbol(config, kSymbolCallCode, 3, 2);
  PlaceSubscriber(config, 2);
  EXPECT_EQ(FirstFailedCheck(config), std::nullopt);

  // The comparison of the two layouts does not depend on selective calls, so a symbol in one
  // layout alone is still reported.
  config.display.standardDisplay[9] = kSymbolLoudspeaker;
  ASSERT_TRUE(FirstFailedCheck(config));
  EXPECT_EQ(FirstFailedCheck(config)->number, 6);
}

// The three changes break checks 4, 9 and 23; the lowest number comes back because checking stops
// at the first failure.
TEST(ConsistencyChecksTest, OnlyTheFirstFailureIsReported) {
  RadioConfig config = ConsistentConfig();
  config.functionalities.preferredChannel = 0;
  config.functionalities.comByOc = true;
  BreakTrain(config, 10);
  EXPECT_EQ(FirstFailedCheck(config)->number, 4);
}

TEST(ConsistencyChecksTest, FixedTonesDifferComparesOnlyFixedPositions) {
  RadioConfig config;
  SetTones("12345", RegularSequence(config.toneSequences, 1));
  SetTones("12399", RegularSequence(config.toneSequences, 2));
  // All positions are fixed here, so 45 against 99 counts as a difference.
  EXPECT_TRUE(FixedTonesDiffer(config, 1, 2, false));
  // Making the last two tones of sequence 2 variable leaves 123 against 123, as a position
  // variable in either sequence is skipped.
  Flags(config, 2, {false, false, false, true, true});
  EXPECT_FALSE(FixedTonesDiffer(config, 1, 2, false));
  EXPECT_TRUE(FixedTonesDiffer(config, 1, 2, true));  // a's flags alone decide
  // Now sequence 1 itself marks the last two positions as variable, so they are skipped even when
  // only its flags are read.
  Flags(config, 1, {false, false, false, true, true});
  EXPECT_FALSE(FixedTonesDiffer(config, 1, 2, true));
  // Fillers count: "12" against "123".
  SetTones("12", RegularSequence(config.toneSequences, 3));
  // The third position holds a filler in one sequence and 3 in the other.
  SetTones("123", RegularSequence(config.toneSequences, 4));
  EXPECT_TRUE(FixedTonesDiffer(config, 3, 4, false));
}

TEST(ConsistencyChecksTest, TrainsAndSequencesByNumber) {
  RadioConfig config = ConsistentConfig();
  // Trains are numbered from 1 to 10, so 0 and 11 are refused and not used as an index.
  EXPECT_FALSE(TrainIsValid(config, 0));
  EXPECT_FALSE(TrainIsValid(config, 11));
  EXPECT_TRUE(TrainIsValid(config, 1));  // empty
  for (int n : {0, 13, 15, 255}) EXPECT_FALSE(SequenceHasTones(config, n)) << n;
  // Numbers from 9 on are the special sequences: 9 holds the 777 of the starting configuration,
  // and 10 is left empty.
  EXPECT_TRUE(SequenceHasTones(config, 9));
  EXPECT_FALSE(SequenceHasTones(config, 10));
  // A count beyond the ten entries reads no further than the entries.
  config.trains.sequenceTrains[0].count = 200;
  // Every entry has to name a sequence with tones, here the identity, because a count of 200 makes
  // all ten entries count, not just the two filled before.
  config.trains.sequenceTrains[0].sequence.fill(1);
  EXPECT_TRUE(TrainIsValid(config, 1));
}

}  // namespace
}  // namespace px3::testing

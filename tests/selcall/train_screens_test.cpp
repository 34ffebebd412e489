/*
 * Drives the selective-call screens with scripted keys and checks both what they draw and what
 * they leave in the configuration. A test sets up `config`, queues keys with `Keys`, and may queue
 * `SnapThen`, which captures the screen at that point before its own keys follow. `Run` comes last
 * among the inputs: it queues one final snapshot and the exit keys, then opens the branch.
 * Expectations are read only afterwards, from `snapshots`, the bell and beep counts and `config`.
 * Key scripts therefore have to match the number of questions exactly, or later keys land on the
 * wrong screen.
 */
#include "selcall/train_screens.h"

#include <gtest/gtest.h>

#include "image/codec_programming_mode.h"
#include "image/codec_trains.h"
#include "tests/radio/config_tree_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

using Entries = std::array<std::uint8_t, kTrainEntries>;

// Keys choosing item n of a list that opens on its first item.
Script Pick(int n) {
  // n counts from 1: `Pick(1)` is a lone Enter, `Pick(3)` is Down, Down, Enter. Zero would turn n
  // - 1 into a huge size.
  Script s(static_cast<std::size_t>(n - 1), key::Down);
  s.push_back(key::Enter);
  return s;
}
// The last item: "Plus de séquence", "Pas d'inter.".
Script Last() { return {key::Up, key::Enter}; }

// Drops the padding of fixed-width screen rows, so that expected texts can be written without
// trailing blanks. A blank row becomes an empty string.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The trains' window of advanced programming: inner columns 31..79, rows 3..23.
std::vector<std::string> TrainRows(const Snapshot& s, int rows) {
  std::vector<std::string> out;
  for (int y = 3; y < 3 + rows; ++y) out.push_back(Trimmed(s.Slice(y, 31, 79)));
  return out;
}

// Leads the key scripts to one item of the advanced menu and gives the tests short ways to name
// trains and their expected arrays.
class TrainScreensTest : public ConfigTreeFixture {
 protected:
  // Known values make the totals and texts predictable: durations are in units of 10 ms, so 10
  // shows as 100 ms and 20 as 200 ms. The tempo equals the fifth inter-sequence, 60, as the two
  // are one setting on screen.
  TrainScreensTest() {
    // Five tones in every regular sequence, none in the special ones.
    for (auto& s : config.toneSequences.sequences) {
      s.tones = "12345";
      s.toneCount = 5;
      s.durations.fill(10);
    }
    config.trains.interSequenceDurations = {20, 30, 40, 50, 60};
    config.trains.callBackTempo = 60;
  }
  // "Appel Sélectif": OUI, "Programmation", "Prog. avancée", then an item of
  // the programming menu.
  static Script Advanced(int item) { return Script{key::Enter} + Pick(2) + Pick(1) + Pick(item); }
  // Train t of "Suites de séquences" answered O.
  static Script EditTrain(int t) { return Advanced(3) + Pick(t) + T("O"); }
  // The five menus down to the trains' list left once the stages are done.
  void Run(int menus = 5) {
    // With this final snapshot a test that calls `SnapThen` twice ends with three, the last
    // showing the screen after its edits.
    SnapThen(Script(static_cast<std::size_t>(menus), key::Esc));
    OpenBranch(kSelectiveCalls);
  }
  // Trains are numbered from 1 as on the screen, the array from 0.
  SequenceTrain& Train(int t) { return config.trains.sequenceTrains[t - 1]; }
  // Builds a whole expected array: the given values first, then `kEmptyEntry` up to the end, so a
  // comparison also checks the unused entries.
  static Entries Filled(std::initializer_list<std::uint8_t> first) {
    Entries e;
    e.fill(kEmptyEntry);
    std::copy(first.begin(), first.end(), e.begin());
    return e;
  }
};

// The total counts the tones of each sequence plus one for each inter-sequence. 17 leaves room for
// a third entry without inter-sequence but not for five more tones.
TEST_F(TrainScreensTest, AFourthSequenceOfFiveTonesAfterSeventeenIsRefused) {
  // Identity n°1, relay n°2, call without inter-sequence: 5+1+5+1+5 = 17.
  Keys(EditTrain(1) + Pick(1) + Pick(1) + Pick(3) + Pick(2) + Pick(4) + Last());
  SnapThen(Pick(1));  // a fourth sequence of 5 tones: 22
  Run();
  EXPECT_EQ(Train(1).count, 3);
  // `sequence` holds sequence numbers from 1, `inter` the inter-sequence numbers, where 0 means
  // none and differs from an empty entry.
  EXPECT_EQ(Train(1).sequence, Filled({1, 3, 4}));
  EXPECT_EQ(Train(1).inter, Filled({1, 2, 0}));
  ASSERT_GE(snapshots.size(), 2u);
  EXPECT_EQ(TrainRows(snapshots[1], 6),
            (std::vector<std::string>{"   identité     +    interséquence de  200 ms", "",
                                      "   relais       +    interséquence de  300 ms", "",
                                      "   appel        +    pas d'interséquence", ""}));
  EXPECT_EQ(snapshots[1].Slice(2, 30, 80),
            "╔════════════════ Appel standard ═════════════════╗");
}

// An inter-sequence joins two sequences, so the n°3 chosen after the third one loses its meaning
// when no fourth follows, and 0 is stored in its place.
TEST_F(TrainScreensTest, TheLastInterSequenceIsStoredAsNone) {
  // 17 with the third inter-sequence still to come: n°3, then no more.
  Keys(EditTrain(2) + Pick(1) + Pick(1) + Pick(3) + Pick(2) + Pick(4) + Pick(3) + Last());
  Run();
  EXPECT_EQ(Train(2).count, 3);
  EXPECT_EQ(Train(2).inter, Filled({1, 2, 0}));
}

TEST_F(TrainScreensTest, TwentyTonesEndTheEditingWithoutAnInterSequence) {
  // 4 x 5 tones make exactly 20, which is accepted. No key follows the fourth `Pick`, because the
  // editing ends there without a question about its inter-sequence.
  Keys(EditTrain(7) + Pick(1) + Last() + Pick(2) + Last() + Pick(3) + Last() + Pick(4));
  Run();
  EXPECT_EQ(Train(7).count, 4);
  EXPECT_EQ(Train(7).sequence, Filled({1, 2, 3, 4}));
  EXPECT_EQ(Train(7).inter, Filled({0, 0, 0, 0}));
}

TEST_F(TrainScreensTest, TheTenthEntryEndsTheEditing) {
  Script keys = EditTrain(10);
  // The item at position 8 + e % 4 is stored as 9 + e % 4: e = 1 picks item 9 and stores 10, e = 4
  // picks item 8 and stores 9. Without tones, the inter-sequences alone stay well under 20, so the
  // number of entries is what ends the editing.
  for (int e = 1; e <= 10; ++e) keys = keys + Pick(8 + e % 4) + Pick(1);  // specials: no tones
  Keys(keys);
  Run();
  EXPECT_EQ(Train(10).count, 10);
  EXPECT_EQ(Train(10).sequence, (Entries{10, 11, 12, 9, 10, 11, 12, 9, 10, 11}));
  // The script sends an Enter after the tenth sequence as well, yet the last entry ends with 0.
  EXPECT_EQ(Train(10).inter, (Entries{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(TrainScreensTest, NoMoreSequenceAtTheFirstEntryEmptiesTheTrainAndEndsThePattern) {
  // Starts from a filled train and two set presets, so that the emptying and the reset of just one
  // preset can be seen.
  Train(1) = StandardCallTrain(kCallThenSignature, false, true, 2, 1);
  config.programmingMode.standardCallPreset = 12;
  config.programmingMode.telephonePreset = true;
  Keys(EditTrain(1) + Last());
  Run();
  EXPECT_EQ(Train(1).count, 0);
  EXPECT_EQ(Train(1).sequence, Filled({}));
  EXPECT_EQ(Train(1).inter, Filled({}));
  EXPECT_EQ(config.programmingMode.standardCallPreset, 0);
  EXPECT_TRUE(config.programmingMode.telephonePreset) << "train 1 is no telephone train";
}

// Train 4 is one whose editing clears `telephonePreset`, which makes the flag a witness that N
// left before any change. The lower-case n is accepted.
TEST_F(TrainScreensTest, AnsweringNChangesNothing) {
  Train(4) = MakeTrain({{3, 2}, {5, 0}});
  config.programmingMode.telephonePreset = true;
  const SequenceTrain before = Train(4);
  Keys(Advanced(3) + Pick(4) + T("xn"));  // x is refused with the bell
  Run();
  EXPECT_EQ(Train(4).sequence, before.sequence);
  EXPECT_EQ(Train(4).inter, before.inter);
  EXPECT_TRUE(config.programmingMode.telephonePreset);
  EXPECT_EQ(Bells(), 1);
}

TEST_F(TrainScreensTest, EscKeepsAnExistingEntryAndStopsAtANewOne) {
  Train(4) = MakeTrain({{3, 2}, {5, 0}});
  config.programmingMode.telephonePreset = true;
  // Two entries ask two questions each, sequence then inter-sequence, and the fifth Esc answers
  // the third entry's sequence.
  Keys(EditTrain(4) + Script(5, key::Esc));
  Run();
  EXPECT_EQ(Train(4).count, 2);
  EXPECT_EQ(Train(4).sequence, Filled({3, 5}));
  EXPECT_EQ(Train(4).inter, Filled({2, 0}));
  // The entries come out as they went in, yet answering O is enough to end the telephone preset.
  EXPECT_FALSE(config.programmingMode.telephonePreset);
}

TEST_F(TrainScreensTest, ALoadedTrainShowsItsEmptyAndUnknownEntriesAndIsEditedCompact) {
  // F0 21 F0 30 then an unknown inter-sequence after the fleet sequence.
  Train(9) = DecodeTrain({0xF0, 0x21, 0xF0, 0x79, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // The F0 bytes are empty entries and do not count. In 0x21 the high digit 2 gives sequence 3 and
  // the low digit inter-sequence 1; 0x79 gives sequence 8 with inter-sequence 9.
  ASSERT_EQ(Train(9).count, 2);
  Keys(Advanced(3) + Pick(9));
  SnapThen(T("O"));
  SnapThen(Script(5, key::Esc));  // keep both entries, stop at the third
  Run();
  ASSERT_GE(snapshots.size(), 3u);
  EXPECT_EQ(TrainRows(snapshots[0], 8),
            (std::vector<std::string>{"   vide         +    pas d'interséquence", "",
                                      "   relais       +    interséquence de  200 ms", "",
                                      "   vide         +    pas d'interséquence", "",
                                      "   flotte       +    interséquence n°9 inconnue", ""}));
  EXPECT_EQ(TrainRows(snapshots[1], 5),
            (std::vector<std::string>{"   relais       +    interséquence de  200 ms", "",
                                      "   flotte       +    interséquence n°9 inconnue", "", ""}))
      << "the used entries first once the editing starts";
  EXPECT_EQ(Train(9).count, 2);
  // The unknown 9 is still on screen during the editing, but on leaving it becomes 0: 0x79 is
  // written back as 0x70, and the gaps are gone.
  EXPECT_EQ(EncodeTrain(Train(9)),
            (Entries{0x21, 0x70, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
      << "the last entry has no inter-sequence";
}

// The programming menu reopens on the item last used, so after Esc a single Up goes from item 4 to
// item 3, the trains. The list must show the 500 ms entered just before, not the 600 ms of the
// start.
TEST_F(TrainScreensTest, InterSequenceItemsShowTheDurationsOfTheMomentTheEditStarts) {
  // "Temporisations": call-back tempo 50, which is also inter-sequence 5.
  Keys(Advanced(4) + Pick(1) + T("50") + Script{key::Enter, key::Esc, key::Up, key::Enter} +
       Pick(1) + T("O") + Pick(1));
  SnapThen(Script{key::Esc, key::Esc});
  Run();
  EXPECT_EQ(config.trains.callBackTempo, 50);
  EXPECT_EQ(config.trains.interSequenceDurations[4], 50);
  ASSERT_GE(snapshots.size(), 1u);
  const Snapshot& list = snapshots[0];
  EXPECT_EQ(list.Slice(9, 1, 14), "│n°1 200 ms  │");
  EXPECT_EQ(list.Slice(13, 1, 14), "│n°5 500 ms  │");
  EXPECT_EQ(list.Slice(14, 1, 14), "│Pas d'inter.│");
}

TEST_F(TrainScreensTest, InterSequencePanelAndItsEntry) {
  Keys(Advanced(2) + Pick(3));
  SnapThen(T("17"));  // below 18: refused with the beep
  // Enter stands between 17 and 150, and none follows 150, yet 150 is stored.
  SnapThen(Script{key::Enter} + T("150"));
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  std::vector<std::string> panel;
  for (int y = 3; y <= 6; ++y) panel.push_back(Trimmed(snapshots[0].Slice(y, 41, 79)));
  // Four lines only: the fifth inter-sequence is set through the call-back tempo. The single space
  // before 500 is part of the expected text.
  EXPECT_EQ(panel, (std::vector<std::string>{"Durée de l'interséquence n°1 :  200 ms",
                                             "Durée de l'interséquence n°2 :  300 ms",
                                             "Durée de l'interséquence n°3 :  400 ms",
                                             "Durée de l'interséquence n°4 : 500 ms"}));
  EXPECT_EQ(Trimmed(snapshots[0].Slice(21, 3, 52)),
            "Nouvelle durée de l'interséquence :      * 10 ms │");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(config.trains.interSequenceDurations[2], 150);
  EXPECT_EQ(Trimmed(snapshots[2].Slice(5, 41, 79)), "Durée de l'interséquence n°3 : 1500 ms");
}

TEST_F(TrainScreensTest, TempoPanelAndItsThreeEntries) {
  config.trains.stateToInterfaceTempo = 3;
  config.trains.relayCheckDelay = 0;
  Keys(Advanced(4));
  // The menu stays on the item just used, so the second `Pick(2)` goes one below item 2 and
  // reaches the third entry.
  SnapThen(Pick(2) + T("9") + Script{key::Enter} + Pick(2) + T("25") + Script{key::Enter});
  Run();
  ASSERT_EQ(snapshots.size(), 2u);
  const auto panel = [](const Snapshot& s) {
    std::vector<std::string> rows;
    for (int y = 3; y <= 8; ++y) rows.push_back(Trimmed(s.Slice(y, 36, 79)));
    return rows;
  };
  // The units differ: the state tempo counts whole seconds, the two others 10 ms. A relay delay of
  // 0 means no check and changes both lines of its text.
  EXPECT_EQ(panel(snapshots[0]), (std::vector<std::string>{
                                     "Tempo. entre la réception d'un appel et",
                                     "  l'envoi du retour d'appel       :  600 ms",
                                     "Tempo. entre envoi état et renvoi vers",
                                     "  interface téléphonique          :    3  s",
                                     "Pas de vérification par le poste",
                                     "  du déclenchement relais.",
                                 }));
  EXPECT_EQ(config.trains.stateToInterfaceTempo, 9);
  EXPECT_EQ(config.trains.relayCheckDelay, 25);
  EXPECT_EQ(panel(snapshots[1])[3], "  interface téléphonique          :    9  s");
  EXPECT_EQ(panel(snapshots[1])[4], "Attente avant vérification par le poste");
  EXPECT_EQ(panel(snapshots[1])[5], "  du déclenchement relais         :  250 ms");
}

// The list leaves out sequence 8, so positions 1 to 7 store their own number while position 8
// stores 9.
TEST_F(TrainScreensTest, CallBackSequencesSkipTheFleet) {
  config.trains.callBackEmitSequence = 15;  // only a loaded image holds it
  config.trains.callBackReceiveSequence = 2;
  Keys(Advanced(5));
  SnapThen(Pick(1) + Pick(8));  // "Spéciale n°1"
  SnapThen(Pick(2) + Pick(7));  // "Transfert"
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  const auto panel = [](const Snapshot& s) {
    std::vector<std::string> rows;
    for (int y = 3; y <= 9; ++y) rows.push_back(Trimmed(s.Slice(y, 36, 79)));
    return rows;
  };
  // 15 reads as no sequence here, and its durations line stays blank.
  EXPECT_EQ(panel(snapshots[0]), (std::vector<std::string>{
                                     "Séquence à l'émission :",
                                     "aucune séquence",
                                     "",
                                     "Séquence à la réception :",
                                     "état       CCIR    1    2    3    4    5",
                                     "durées (en ms) :   100  100  100  100  100",
                                     "",
                                 }));
  EXPECT_EQ(config.trains.callBackEmitSequence, 9);
  EXPECT_EQ(config.trains.callBackReceiveSequence, 7);
  EXPECT_EQ(panel(snapshots[2])[1], "spéciale 1 CCIR");
  EXPECT_EQ(panel(snapshots[2])[4], "transfert  CCIR    1    2    3    4    5");
}

}  // namespace
}  // namespace px3

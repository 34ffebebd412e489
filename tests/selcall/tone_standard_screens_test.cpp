/*
 * Plays scripted keys through simplified programming of selective calls and checks the common tone
 * standard and duration, the sequence trains written and the panels drawn. A test prepares the
 * shared configuration, queues its keys, and calls Run last, which queues the closing escapes and
 * opens the menu branch. Each SnapThen takes its picture before its own keys are played, so a
 * snapshot shows the screen those keys answer. Assertions then compare the snapshots and the
 * edited configuration.
 */
#include "selcall/tone_standard_screens.h"

#include <gtest/gtest.h>

#include "image/codec_programming_mode.h"
#include "tests/radio/config_tree_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// Counts from the first item, so the highlight must be there when the keys arrive: Pick(3) is
// Down, Down, Enter. The number must be at least 1, since 0 would turn into a huge unsigned
// length.
Script Pick(int n) {
  Script s(static_cast<std::size_t>(n - 1), key::Down);
  s.push_back(key::Enter);
  return s;
}

// Removes only trailing spaces, so expected texts need no panel padding while their indentation
// still counts. A blank row becomes an empty string.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Both ends of each range are included, and columns come before rows here although Slice takes the
// row first.
std::vector<std::string> Rows(const Snapshot& s, int x1, int x2, int y1, int y2) {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) rows.push_back(Trimmed(s.Slice(y, x1, x2)));
  return rows;
}

// "Prog. simplifiée" is highlighted at (8, 11): the question window spans
// columns 3..44 of row 13, the standard list opens at (33, 13).
class ToneStandardScreensTest : public ConfigTreeFixture {
 protected:
  // Leaves the programming mode alone: it stays at mixed standards, however uniform the sequences
  // are, until a test calls MakeCommon.
  ToneStandardScreensTest() {
    // Regular sequences with tones in CCIR, durations 100 ms; a special one.
    for (auto& s : config.toneSequences.sequences) {
      s.tones = "123FF";
      // The tones are assigned directly, so their count has to be set to match.
      s.toneCount = 3;
      s.durations.fill(10);
    }
    config.toneSequences.specialSequences[1].tones = "9FFFF";
    config.toneSequences.specialSequences[1].toneCount = 1;
    config.toneSequences.specialSequences[1].durations.fill(10);
  }
  // "Appel Sélectif": OUI, "Programmation", "Prog. simplifiée".
  static Script Simplified() { return Script{key::Enter} + Pick(2) + Pick(2); }
  // The argument is the number of Esc keys needed to get back out, which grows with the depth a
  // test reaches. The closing SnapThen adds one snapshot, so a test with two of its own expects
  // three.
  void Run(int menus) {
    SnapThen(Script(static_cast<std::size_t>(menus), key::Esc));
    OpenBranch(kSelectiveCalls);
  }
  // Derives the mode from the sequences and trains as they stand, so it must come after any change
  // to them that should count. With the constructor's values it gives CCIR and a duration of 10.
  void MakeCommon() { config.programmingMode = RecogniseProgrammingMode(config.toneSequences, config.trains); }
  // Trains are numbered from 1, so Train(5) is element 4 of the array. The number is not checked.
  SequenceTrain& Train(int t) { return config.trains.sequenceTrains[t - 1]; }
  // Train 5 must hold sequence 2 alone, and train 6 two sequences, starting with 3 followed by
  // inter-sequence 2. The second sequence of train 6 is not compared.
  bool StateEmissionWritten() {
    return Train(5).count == 1 && Train(5).sequence[0] == 2 && Train(6).count == 2 &&
           Train(6).sequence[0] == 3 && Train(6).inter[0] == 2;
  }
};

TEST_F(ToneStandardScreensTest, AStandardChosenOverMixedOnesBringsItsDuration) {
  ASSERT_EQ(config.programmingMode.commonStandard, kMixedStandards);
  Keys(Simplified());
  SnapThen(Pick(2));  // "ZVEI 1"
  // Choosing the standard has already replaced the durations of 10 by 7, as the 70 ms in this
  // snapshot shows. Answering no therefore keeps the new 7, not the old 10.
  SnapThen(T("n"));   // durations kept
  Run(4);
  ASSERT_EQ(snapshots.size(), 3u);
  // With mixed standards the panel has no common value to show, so both labels stand alone.
  EXPECT_EQ(Rows(snapshots[0], 50, 79, 3, 4),
            (std::vector<std::string>{"standard des tons :", "durées (en ms) :"}));
  EXPECT_EQ(snapshots[0].Slice(13, 3, 32), "choix du standard simplifié  │");
  EXPECT_EQ(snapshots[0].Slice(13, 33, 38), "CCIR  ");
  EXPECT_EQ(Rows(snapshots[1], 50, 79, 3, 4),
            (std::vector<std::string>{"standard des tons :  ZVEI1", "durées (en ms) :   70"}));
  EXPECT_EQ(Trimmed(snapshots[1].Slice(13, 3, 44)), "Modification de la durée des tons O/N?");
  EXPECT_EQ(snapshots[1].Hint(KeyAttribute()), "Tapez O ou N");
  EXPECT_EQ(snapshots[2].Slice(13, 3, 11), "Séquences") << "the simplified menu";
  for (const auto& s : config.toneSequences.sequences) {
    EXPECT_EQ(s.standard, kZvei1);
    EXPECT_EQ(s.durations, (std::array<std::uint8_t, 5>{7, 7, 7, 7, 7}));
  }
  EXPECT_EQ(config.toneSequences.specialSequences[3].durations[4], 7) << "empty ones too";
  EXPECT_EQ(config.programmingMode.commonStandard, kZvei1);
  EXPECT_EQ(config.programmingMode.commonToneDuration, 7);
  EXPECT_TRUE(StateEmissionWritten());
}

TEST_F(ToneStandardScreensTest, EscFromTheStandardListOverMixedOnesOpensNothing) {
  Keys(Simplified() + Script{key::Esc});
  // One Esc fewer than after a completed choice, because the simplified menu never opened.
  Run(3);
  EXPECT_EQ(config.programmingMode.commonStandard, kMixedStandards);
  EXPECT_EQ(Train(5).count, 0) << "no state-emission pattern";
  EXPECT_EQ(config.toneSequences.sequences[0].durations[0], 10);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].Slice(3, 50, 79).find("standard des tons"), std::string::npos)
      << "the standard panel closed";
}

TEST_F(ToneStandardScreensTest, NoAndNoChangesOnlyTheStateEmissionTrains) {
  // Once a common standard is known, the screen asks whether to change it instead of opening the
  // list at once.
  MakeCommon();
  // The menus edit the configuration in place, so the comparison needs a copy taken before they
  // run.
  const ToneSequences before = config.toneSequences;
  Keys(Simplified());
  SnapThen(T("N"));
  SnapThen(T("N"));
  Run(4);
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(Rows(snapshots[0], 50, 79, 3, 4),
            (std::vector<std::string>{"standard des tons :  CCIR", "durées (en ms) :  100"}));
  EXPECT_EQ(Trimmed(snapshots[0].Slice(13, 3, 44)), "Modification du standard O/N?");
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(config.toneSequences.sequences[n].standard, before.sequences[n].standard);
    EXPECT_EQ(config.toneSequences.sequences[n].durations, before.sequences[n].durations);
  }
  EXPECT_TRUE(StateEmissionWritten());
}

TEST_F(ToneStandardScreensTest, TheDurationQuestionTakesOnlyADurationFromOneTo200) {
  MakeCommon();
  Keys(Simplified() + T("N") + T("O"));
  SnapThen(Script{key::Esc});                    // asked again
  SnapThen(T("0") + Script{key::Enter});         // refused with the beep
  SnapThen(T("25") + Script{key::Enter});
  Run(4);
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(Trimmed(snapshots[0].Slice(13, 3, 44)), "Nouvelle durée :      * 10 ms");
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()), "Entrez un nombre entre [1] et [200]");
  EXPECT_EQ(Trimmed(snapshots[1].Slice(13, 3, 44)), "Nouvelle durée :      * 10 ms");
  // One beep for the whole run: the 0 is refused aloud, while Esc merely brings the question back.
  EXPECT_EQ(Beeps(), 1);
  // Durations are kept in units of 10 ms, so the 25 typed before the fixed \"* 10 ms\" means 250
  // ms.
  EXPECT_EQ(config.programmingMode.commonToneDuration, 25);
  EXPECT_EQ(config.programmingMode.commonStandard, kCcir);
  EXPECT_EQ(config.toneSequences.specialSequences[1].durations[0], 25);
}

TEST_F(ToneStandardScreensTest, StandardCallWithRelayAndSignatureAfterTheCall) {
  MakeCommon();
  // Five different durations let the panel reveal which inter-sequence was picked: n°2 holds 30
  // and shows as 300 ms, n°3 holds 40 and shows as 400 ms.
  config.trains.interSequenceDurations = {20, 30, 40, 50, 60};
  // N, N, "Suites de séquences", "Appel standard", "Avec relais", "Appel + Signature".
  Keys(Simplified() + T("NN") + Pick(3) + Pick(1) + Pick(1) + Pick(2));
  SnapThen(Pick(2));  // relay inter-sequence n°2
  SnapThen(Pick(3));  // s = n°3
  Run(5);
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[0].Slice(15, 2, 43), "Modification de l'interséquence du relais ");
  EXPECT_EQ(snapshots[1].Slice(15, 2, 33), "Modification de l'interséquence ");
  // The calling train is relay 3, call 4, identity 1, joined by inter-sequences 2 and 3. The
  // closing 0 means that none follows, which the panel words as \"pas d'interséquence\".
  EXPECT_EQ(Train(1).count, 3);
  EXPECT_EQ(Train(1).sequence[0], 3);
  EXPECT_EQ(Train(1).inter[0], 2);
  EXPECT_EQ(Train(1).sequence[1], 4);
  EXPECT_EQ(Train(1).inter[1], 3);
  EXPECT_EQ(Train(1).sequence[2], 1);
  EXPECT_EQ(Train(1).inter[2], 0);
  // The decoding train swaps the last two, identity before call, but keeps inter-sequence 3
  // between them.
  EXPECT_EQ(Train(2).sequence[1], 1);
  EXPECT_EQ(Train(2).inter[1], 3);
  EXPECT_EQ(Train(2).sequence[2], 4);
  EXPECT_EQ(config.programmingMode.standardCallPreset, 12);
  // Recognition receives only the sequences and trains, so getting 12 again proves that the
  // written trains alone identify the preset.
  EXPECT_EQ(RecogniseProgrammingMode(config.toneSequences, config.trains).standardCallPreset, 12);
  EXPECT_EQ(Rows(snapshots[2], 32, 79, 2, 18),
            (std::vector<std::string>{
                "════════════════ Appel standard ════════════════",
                "       APPEL STANDARD",
                "   relais       +    interséquence de  300 ms",
                "",
                "   appel        +    interséquence de  400 ms",
                "",
                "   identité     +    pas d'interséquence",
                "",
                "",
                "       DECODAGE STANDARD",
                "   relais       +    interséquence de  300 ms",
                "",
                "   identité     +    interséquence de  400 ms",
                "",
                "   appel        +    pas d'interséquence",
                "",
                "",
            }));
}

TEST_F(ToneStandardScreensTest, TelephonePatternAndTheOtherChoice) {
  MakeCommon();
  // N, N, "Suites de séquences", "Appel téléphone".
  Keys(Simplified() + T("NN") + Pick(3) + Pick(2));
  SnapThen(Pick(2));  // "Autre"
  SnapThen(T("x"));   // any key
  // The highlight is still on \"Appel téléphone\" after the message closes, so the first Enter
  // reopens the choice and the second takes its first entry.
  SnapThen(Script{key::Enter, key::Enter});  // "Appel téléphone" again, "IT4 VORNE"
  Run(5);
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(Trimmed(snapshots[0].Slice(3, 32, 79)), "       programmation non simplifiée");
  EXPECT_EQ(Rows(snapshots[1], 1, 44, 13, 18),
            (std::vector<std::string>{
                "╔══════════════════════════════════════════╗",
                "║Revenez  à  la  programmation  avancée    ║",
                "║pour programmer les trains de séquence    ║",
                "║décodage téléphone, appel téléphone       ║",
                "║et ack interface téléphone.               ║",
                "╚══════════════════════════════════════════╝",
            }));
  EXPECT_EQ(snapshots[1].Hint(KeyAttribute()), "Appuyez sur une touche");
  EXPECT_TRUE(config.programmingMode.telephonePreset);
  EXPECT_EQ(Trimmed(snapshots[3].Slice(3, 32, 79)), "           programmation  IT4 VORNE");
  // Two spot checks stand for the whole pattern here; the recognition below looks at the trains
  // again.
  EXPECT_EQ(Train(4).count, 6);
  EXPECT_EQ(Train(9).sequence[4], 10);
  EXPECT_TRUE(RecogniseProgrammingMode(config.toneSequences, config.trains).telephonePreset);
}

TEST_F(ToneStandardScreensTest, SimplifiedTrainEditingKeepsThePatterns) {
  MakeCommon();
  // Both fields are set by hand without writing matching trains, so the final checks show that
  // editing another train leaves them as they were.
  config.programmingMode.standardCallPreset = 1;
  config.programmingMode.telephonePreset = true;
  // N, N, "Suites de séquences", "Transfert d'appel": O, "Transfert", no inter, no more.
  Keys(Simplified() + T("NN") + Pick(3) + Pick(3) + T("O") + Pick(7) + Script{key::Up, key::Enter} +
       Script{key::Up, key::Enter});
  Run(5);
  // Declining both the inter-sequence and a further sequence leaves a train of one, holding the
  // seventh sequence picked from the list.
  EXPECT_EQ(Train(7).count, 1);
  EXPECT_EQ(Train(7).sequence[0], 7);
  EXPECT_EQ(config.programmingMode.standardCallPreset, 1);
  EXPECT_TRUE(config.programmingMode.telephonePreset);
}

}  // namespace
}  // namespace px3

#include "selcall/sequence_screens.h"

#include <gtest/gtest.h>

#include "empty_config_screens.h"

#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "image/codec.h"
#include "config/display_symbols.h"
#include "save_load_save.h"
#include "scratch_dir.h"
#include "config/sequence_ops.h"
#include "test_images.h"
#include "tests/radio/config_tree_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// The sequence screens reached through the real menu tree: "Appel Sélectif"
// at (7, 5), "OUI", "Programmation", a programming mode, "Séquences", then a
// group and a sequence. In advanced programming the kind menu opens at
// (13, 13) and the editing menu of kind k at (21, 9 + k); the special list
// at (13, 18) and the editing menu of special j at (26, 13 + j).
class SequenceScreensTest : public ConfigTreeFixture {
 protected:
  enum Mode { kAdvanced = 1, kSimplified = 2 };
  static constexpr Rect kRegularPanel{37, 3, 79, 19};
  static constexpr Rect kSpecialPanel{36, 3, 79, 11};
  static constexpr int kLeaveFromEditMenu = 7;

  SequenceScreensTest() {
    std::string help;
    for (int n = 1; n <= 2000; ++n) help += "L" + std::to_string(n) + "\r\n";
    dir.WriteFile(kHelpFileName, help);
  }

  // The standard choice of simplified programming belongs to another area;
  // it stands aside here, so that the simplified menu opens at once.
  ConfigScreens Screens() override {
    const ConfigScreens s = areas.screens();
    return {s.radioType, s.channels,       s.functionalities,
            s.display,   s.selectiveCalls, standIn_.screens().toneStandards,
            s.sequences, s.trains};
  }

  static Script Downs(int n) { return Script(static_cast<std::size_t>(n), key::Down); }
  static Script Ups(int n) { return Script(static_cast<std::size_t>(n), key::Up); }
  static Script Escs(int n) { return Script(static_cast<std::size_t>(n), key::Esc); }
  static Script Pick(int from, int to) {
    return (to >= from ? Downs(to - from) : Ups(from - to)) + key::Enter;
  }
  // From the "OUI" / "NON" question to the list of a group (1 "Générales",
  // 2 "Spéciales"), then to the editing menu of its item `item`.
  static Script ToEditMenu(Mode mode, int group, int item) {
    return Script{key::Enter} + Pick(1, 2) + Pick(1, mode) + key::Enter + Pick(1, group) +
           Pick(1, item);
  }

  void Run() { OpenBranch(kSelectiveCalls); }

  static std::string Padded(std::string text, const Rect& panel) {
    int length = 0;
    for (unsigned char c : text) length += (c & 0xC0) != 0x80;
    return text + std::string(static_cast<std::size_t>(panel.width() - length), ' ');
  }
  static std::string PanelLine(const Snapshot& s, const Rect& panel, int line) {
    return s.Slice(panel.y1 + line - 1, panel.x1, panel.x2);
  }

  ScratchDir dir;

 private:
  EmptyConfigScreens standIn_;
};

TEST_F(SequenceScreensTest, RegularPanelTonesAndVariablesReachTheCountsAndTheImage) {
  // Identity "3F4FF" from the image: two tones in use, an F between them.
  EepromImage image = Filled(0xFF);
  const std::uint8_t identity[] = {0x03, 0xF4, 0xFF, 10, 10, 10, 10, 10, 0x10};
  const std::uint8_t relay[] = {0x1F, 0xFF, 0xFF, 7, 7, 7, 7, 7, 0xFF};
  std::copy(std::begin(identity), std::end(identity), image.begin() + 0x022);
  std::copy(std::begin(relay), std::end(relay), image.begin() + 0x034);
  DecodeImage(image, config);

  Keys(ToEditMenu(kAdvanced, 1, 3));  // "Relais"
  SnapThen(Pick(1, 2));               // "tons"
  SnapThen(T("123\r"));
  SnapThen(Pick(2, 4));  // "Variables"
  SnapThen(T("O"));
  SnapThen(T("NO"));
  SnapThen(Escs(kLeaveFromEditMenu));
  Run();
  ASSERT_EQ(snapshots.size(), 6u);

  const Snapshot& start = snapshots[0];
  const Rect& p = kRegularPanel;
  EXPECT_EQ(start.Slice(p.y1 - 1, p.x1 - 1, p.x1), "╔═");
  EXPECT_EQ(start.Slice(p.y2 + 1, p.x2, p.x2 + 1), "═╝");
  EXPECT_EQ(PanelLine(start, p, 1), Padded("identité   CCIR    3    F  ", p));
  EXPECT_EQ(PanelLine(start, p, 2), Padded("durées (en ms) :   100  100", p));
  EXPECT_EQ(PanelLine(start, p, 3), Padded("état              ", p)) << "standard 15: no text";
  EXPECT_EQ(PanelLine(start, p, 5), Padded("relais     ZVEI1 ", p));
  EXPECT_EQ(PanelLine(start, p, 6), Padded("durées (en ms) : ", p));
  EXPECT_EQ(PanelLine(start, p, 17), Padded(" X  : ton variable  X  : ton fixe ", p));
  EXPECT_EQ(start.Attr(56, 3), 0x2F) << "variable tone: white on green";
  EXPECT_EQ(start.Attr(61, 3), 0x4F) << "fixed tone: white on red";
  EXPECT_EQ(start.Attr(64, 3), 0x70);
  EXPECT_EQ(start.Attr(38, 19), 0x2F);
  EXPECT_EQ(start.Attr(57, 19), 0x4F);
  EXPECT_EQ(start.Attr(45, 19), 0x70);

  EXPECT_EQ(snapshots[1].Slice(23, 12, 31), "Nouvelle séquence : ");
  EXPECT_EQ(PanelLine(snapshots[2], p, 5), Padded("relais     ZVEI1   1    2    3  ", p));
  EXPECT_EQ(PanelLine(snapshots[2], p, 6), Padded("durées (en ms) :    70   70   70", p));
  EXPECT_EQ(snapshots[3].Slice(23, 2, 21), "Ton 1 variable O/N? ");
  EXPECT_EQ(snapshots[4].Slice(23, 2, 21), "Ton 2 variable O/N? ");

  const Snapshot& done = snapshots[5];
  EXPECT_EQ(done.Attr(56, 7), 0x2F);
  EXPECT_EQ(done.Attr(61, 7), 0x4F);
  EXPECT_EQ(done.Attr(66, 7), 0x2F);
  const VariableToneSequence& edited = config.toneSequences.sequences[2];
  EXPECT_EQ(edited.tones, "123FF");
  EXPECT_EQ(edited.variableTones, (ToneFlags{true, false, true, false, false}));
  // The relay's two variable tones give the relay code its length on the
  // display and in every abbreviated number.
  EXPECT_EQ(SymbolOf(config.display, kSymbolRelayCode).length, 2);
  for (const AbbreviatedNumber& n : config.selcall.abbreviatedNumbers)
    EXPECT_EQ(n.relayVariableCount, 2);

  EncodeImage(config, image);
  EXPECT_EQ(image[0x034], 0x11);
  EXPECT_EQ(image[0x035], 0x23);
  EXPECT_EQ(image[0x036], 0xFF);
  EXPECT_EQ(image[0x03C], 0xF4) << "flags 1 and 3, bits 5-7 kept";
  EXPECT_EQ(image[0x01A], 2);
}

TEST_F(SequenceScreensTest, StandardListHasItsHelpAndEndsTheCommonStandardEvenAfterEsc) {
  config.programmingMode = {.commonStandard = kCcir, .commonToneDuration = 10};
  Keys(ToEditMenu(kAdvanced, 1, 4) + key::Enter + Escs(1 + kLeaveFromEditMenu));  // "Appel"
  Run();
  EXPECT_EQ(config.toneSequences.sequences[3].standard, kCcir);
  EXPECT_EQ(config.programmingMode.commonStandard, kMixedStandards);
  EXPECT_EQ(config.programmingMode.commonToneDuration, 0);

  config.programmingMode = {.commonStandard = kCcir, .commonToneDuration = 10};
  // "Standard": the list opens two columns right of the item, two rows below.
  Keys(ToEditMenu(kAdvanced, 1, 4) + key::Enter);
  SnapThen(Downs(2) + key::F1);
  SnapThen(Script{key::Esc});  // the key that closes the help
  SnapThen(Script{key::Enter});
  SnapThen(Escs(kLeaveFromEditMenu));
  Run();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[0].Slice(15, 22, 29), "│CCIR  │");
  EXPECT_EQ(snapshots[0].Slice(19, 22, 29), "│EEA   │");
  EXPECT_EQ(snapshots[1].Slice(8, 20, 24), "L1931");
  EXPECT_EQ(snapshots[1].Slice(17, 20, 24), "L1940");
  EXPECT_EQ(PanelLine(snapshots[3], kRegularPanel, 7).substr(0, 17), "appel      ZVEI2 ");
  EXPECT_EQ(snapshots[3].Slice(15, 20, 30), "│Durées   │") << "the list closed";
  EXPECT_EQ(config.toneSequences.sequences[3].standard, kZvei2);
  EXPECT_EQ(config.programmingMode.commonStandard, kMixedStandards);
  EXPECT_EQ(config.programmingMode.commonToneDuration, 0);
}

TEST_F(SequenceScreensTest, SpecialTonesAndDurationsInAdvancedProgramming) {
  config.programmingMode = {.commonStandard = kCcir, .commonToneDuration = 10};
  ToneSequence& special = config.toneSequences.specialSequences[1];
  special.durations = {10, 10, 10, 10, 10};
  Keys(ToEditMenu(kAdvanced, 2, 2));                         // "Spéciale n°2"
  SnapThen(Pick(1, 2) + T("12\r") + Pick(2, 3) + T("5\r"));  // "tons", then "Durées"
  SnapThen(Script{key::Esc});                                // skips the second tone
  SnapThen(Escs(kLeaveFromEditMenu));
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  const Rect& p = kSpecialPanel;
  EXPECT_EQ(snapshots[0].Slice(p.y1 - 1, p.x1 - 1, p.x1), "╔═");
  EXPECT_EQ(PanelLine(snapshots[0], p, 3), Padded("spéciale 2 CCIR  ", p));
  EXPECT_EQ(PanelLine(snapshots[0], p, 4), Padded("durées (en ms)  :", p));
  EXPECT_EQ(snapshots[1].Slice(23, 9, 32), "Nouvelle durée du ton 2 ");
  EXPECT_EQ(PanelLine(snapshots[2], p, 3), Padded("spéciale 2 CCIR    1    2  ", p));
  EXPECT_EQ(PanelLine(snapshots[2], p, 4), Padded("durées (en ms)  :   50  100", p));
  EXPECT_EQ(snapshots[2].Attr(55, 5), 0x70) << "special tones in the panel colours";
  EXPECT_EQ(special.durations, (std::array<std::uint8_t, 5>{5, 10, 10, 10, 10}));
  EXPECT_EQ(config.programmingMode.commonStandard, kMixedStandards);
  EXPECT_EQ(config.programmingMode.commonToneDuration, 0);
}

TEST_F(SequenceScreensTest, SimplifiedProgrammingOffersTonesVariablesAndSuppression) {
  VariableToneSequence& relay = config.toneSequences.sequences[2];
  SetTones("12345", relay);
  SetVariableTones({true, true, true, true, true}, relay);
  SetTones("77", config.toneSequences.sequences[0]);
  ToneSequence& special = config.toneSequences.specialSequences[2];
  SetTones("ABCDE", special);
  special.standard = kZvei1;
  config.programmingMode = {.commonStandard = kZvei1, .commonToneDuration = 7};

  // "Relais": "tons" 98; "Identité": "Variables"; "Spéciale n°3": "Suppression".
  Keys(ToEditMenu(kSimplified, 1, 3) + Pick(1, 1) + T("98\r") + key::Esc + Pick(3, 1) + Pick(1, 2));
  SnapThen(T("N"));
  SnapThen(T("O") + key::Esc + key::Esc + Pick(1, 2) + Pick(1, 3) + Pick(1, 2));
  SnapThen(Escs(kLeaveFromEditMenu));
  Run();
  ASSERT_EQ(snapshots.size(), 3u);

  EXPECT_EQ(relay.tones, "98FFF");
  EXPECT_EQ(relay.variableTones, (ToneFlags{true, true, false, false, false}));
  EXPECT_EQ(SymbolOf(config.display, kSymbolRelayCode).length, 2);
  EXPECT_EQ(config.selcall.abbreviatedNumbers[8].relayVariableCount, 2);

  EXPECT_EQ(snapshots[0].Slice(23, 2, 43), "ton 1 affiché à la mise sous tension O/N? ");
  EXPECT_EQ(config.toneSequences.sequences[0].variableTones,
            (ToneFlags{false, true, false, false, false}));

  const Rect& p = kSpecialPanel;
  EXPECT_EQ(PanelLine(snapshots[2], p, 5), Padded("spéciale 3 ZVEI1 ", p));
  EXPECT_EQ(PanelLine(snapshots[2], p, 6), Padded("durées (en ms)  :", p));
  EXPECT_EQ(special.tones, "FFFFF");
  EXPECT_EQ(special.toneCount, 0);
  EXPECT_EQ(config.programmingMode.commonStandard, kZvei1) << "no standard or duration edited";

  // Saved and loaded again, the special sequence stays empty.
  EepromImage image = RandomImage(1);
  EncodeImage(config, image);
  RadioConfig loaded;
  DecodeImage(image, loaded);
  EXPECT_EQ(loaded.toneSequences.specialSequences[2].tones, "FFFFF");
  EXPECT_EQ(loaded.toneSequences.specialSequences[2].toneCount, 0);
  EXPECT_EQ(loaded.toneSequences.sequences[2].tones, "98FFF");
}

// An edit of the variable tones or of the tones of the relay, call or
// subscriber sequence gives its display symbol a new length: the file saved
// right after it is the file that loading and saving it again gives.
TEST_F(SequenceScreensTest, AFileSavedAfterALengthChangeIsSavedAgainTheSame) {
  // Files with the call code on three variable tones, the relay code on one
  // and the subscriber on two, and one of two layouts: MMMAAA R CCHK /
  // MMMIaa R CCHK, or RKMMMAAA CCH / RKMMMIaa CCH (the relay code before the
  // horn and the indications, which a longer one runs over).
  const auto file = [](std::array<std::uint8_t, 5> startCells) {
    EepromImage image = Filled(0xFF);
    std::copy(startCells.begin(), startCells.end(), image.begin() + 0x013);
    const std::uint8_t lengths[] = {2, 3, 1, 2};
    std::copy(std::begin(lengths), std::end(lengths), image.begin() + 0x018);
    RadioConfig loaded;
    DecodeImage(image, loaded);
    VariableToneSequence& relay = RegularSequence(loaded.toneSequences, kRelaySequence);
    VariableToneSequence& call = RegularSequence(loaded.toneSequences, kCallSequence);
    VariableToneSequence& subscriber = RegularSequence(loaded.toneSequences, kSubscriberSequence);
    SetTones("123", relay);
    SetVariableTones({true, false, false, false, false}, relay);
    SetTones("456", call);
    SetVariableTones({true, true, true, false, false}, call);
    SetTones("78", subscriber);
    SetVariableTones({true, true, false, false, false}, subscriber);
    EncodeImage(loaded, image);
    return image;
  };
  const EepromImage relayInTheMiddle = file({0x0C, 0x37, 0x9B, 0x0C, 0x34});
  const EepromImage relayFirst = file({0x21, 0x50, 0x9B, 0x21, 0x56});

  struct Case {
    const char* what;
    const EepromImage& file;
    int sequence;
    Script edit;  // from the sequence's editing menu
    int symbol;
    std::uint8_t length;  // the symbol's length after the edit
  };
  const Case cases[] = {
      {"relay variables cleared", relayInTheMiddle, kRelaySequence, Pick(1, 4) + T("NNN"), kSymbolRelayCode, 0},
      {"relay variables all set", relayInTheMiddle, kRelaySequence, Pick(1, 4) + T("OOO"), kSymbolRelayCode, 3},
      {"relay variables all set over the horn", relayFirst, kRelaySequence, Pick(1, 4) + T("OOO"),
       kSymbolRelayCode, 3},
      {"relay tones removed but one", relayInTheMiddle, kRelaySequence, Pick(1, 2) + T("1\r"),
       kSymbolRelayCode, 1},
      {"call variables cleared", relayInTheMiddle, kCallSequence, Pick(1, 4) + T("NNN"), kSymbolCallCode, 0},
      {"call tones cut to one", relayFirst, kCallSequence, Pick(1, 2) + T("4\r"), kSymbolCallCode, 1},
      {"call variables one of three", relayInTheMiddle, kCallSequence, Pick(1, 4) + T("NNO"), kSymbolCallCode, 1},
      {"subscriber variables cleared", relayInTheMiddle, kSubscriberSequence, Pick(1, 4) + T("NN"),
       kSymbolSubscriber, 0},
      {"subscriber variables one of two", relayFirst, kSubscriberSequence, Pick(1, 4) + T("NO"),
       kSymbolSubscriber, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeImage(c.file, config);
    Keys(ToEditMenu(kAdvanced, 1, c.sequence) + c.edit + Escs(kLeaveFromEditMenu));
    Run();
    EXPECT_EQ(SymbolOf(config.display, c.symbol).length, c.length);
    const auto [first, second] = SaveLoadSave(config, c.file, dir);
    EXPECT_EQ(first, second);
  }
}

}  // namespace
}  // namespace px3

/*
 * Plays scripted keys through the selective-call menus and checks the result in up to three
 * places: the panel text on screen, the configuration, and the bytes of the image encoded from it.
 * A test sets up the configuration, queues keys with Keys and SnapThen, and only then calls Run,
 * which plays them. SnapThen takes its snapshot before its own keys, so each picture shows the
 * effect of the keys queued earlier. The scripts end by leaving the menus they opened.
 */
#include "selcall/selcall_option_screens.h"

#include <gtest/gtest.h>

#include "image/codec.h"
#include "config/sequence_ops.h"
#include "tests/radio/functionality_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// "Appel Sélectif" highlighted at (7, 5): the presence menu opens at (10, 5),
// "OUI" opens the selective-call menu at (5, 7), whose items open the option
// menu at (3, 9), the memorisation menu at (7, 11) and the number menu at
// (20, 7).
class SelectiveCallScreensTest : public FunctionalityFixture {
 protected:
  static constexpr Rect kPresencePanel{46, 3, 79, 3};
  static constexpr Rect kOptionsPanel{39, 3, 79, 18};
  static constexpr Rect kMemoryPanel{34, 3, 79, 10};
  static constexpr Rect kNumbersPanel{30, 3, 79, 12};

  void Run() { OpenBranch(kSelectiveCalls); }
  // "OUI" to the presence question, then item n of the selective-call menu.
  static Script Open(int n) { return Script{key::Enter} + Item(n); }

  // Refers into the configuration itself, so after Run the same call reads what the screens
  // changed.
  VariableToneSequence& Sequence(int n) { return RegularSequence(config.toneSequences, n); }
  // Tones and variable flags of a regular sequence, with the counts they give.
  void SetSequence(int n, std::string_view tones, ToneFlags flags) {
    // The tones come first because they set the tone count, which the last step uses to leave out
    // flags behind the tones in use.
    SetTones(tones, Sequence(n));
    SetVariableTones(flags, Sequence(n));
    UpdateVariableCounts(config, n, flags, Sequence(n).toneCount);
  }
};

TEST_F(SelectiveCallScreensTest, OptionItemsAskTheirValuesAndReachTheImage) {
  Keys(Open(1));
  // The first Enter opens the question of item 1, the second takes "OUI". The highlight then stays
  // on item 1, which is why the next Pick starts from 1; each later Pick likewise starts from the
  // item just left.
  Keys(Script{key::Enter, key::Enter});                             // decoding in telephone mode
  Keys(Pick(1, 7) + Item(3));                                       // suite on the HP key
  Keys(Pick(7, 12) + key::Enter + T("45") + key::Enter);            // individual ring
  // The three digits fill the entry, which ends without Enter, unlike the two digits of "45". The
  // Esc then closes the ring menu.
  Keys(Script{key::Down, key::Enter} + T("120") + key::Esc);        // collective ring
  // The value is in units of 10 ms: 25 is stored as such in the image and shown as 250 in the
  // panel.
  Keys(Pick(12, 13) + T("25") + key::Enter);                        // tempo
  Keys(Pick(13, 14) + T("b"));                                      // group tone
  Keys(Pick(14, 8) + key::Enter);                                   // suite in PTT out of COM
  SnapThen(Script{key::Esc, key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  const char* lines[] = {
      "Décodage mode téléphone           :  oui",
      "Décodage identité seule           :  non",
      "Décodage en cours de COM          :  non",
      "Appel de groupe                   :  non",
      "Appel général                     :  non",
      "Appel mode téléphone              :  non",
      "Suite de séq. fin de COM par touche HP. ",
      "Suite de séq. alternat hors com   :  oui",
      "Suite de séq. alternat en COM     :  non",
      "Flotte dans le réseau             :  non",
      "Transfert autorisé                :  non",
      "  Canal HF pour le transfert      : ",
      "Durée sonnerie appel indiv. (s)   :   45",
      "Durée sonnerie appel collectif (s):  120",
      "Tempo émission-appel (ms)         :  250",
      "Tonalité de groupe                :    B",
  };
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(PanelLine(snapshots[0], kOptionsPanel, i + 1), Padded(lines[i], kOptionsPanel))
        << "line " << i + 1;
  // Slice takes the row, then the first and last columns. The option menu opened at column 3, row
  // 9, and the 23 characters of its first item end at column 25.
  EXPECT_EQ(snapshots[0].Slice(9, 3, 25), "Décodage mode téléphone");

  const EepromImage image = Encoded();
  EXPECT_TRUE(Bit(image, 0x01C, 6));
  // Only the two low bits are compared; the rest of the byte is left out of the check.
  EXPECT_EQ(image[0x01E] & 0x03, 0b11);
  EXPECT_TRUE(Bit(image, 0x01D, 4));
  EXPECT_FALSE(Bit(image, 0x021, 6)) << "present: the inverted bit is clear";
  EXPECT_EQ(image[0x0DA], 45);
  EXPECT_EQ(image[0x0DB], 120);
  EXPECT_EQ(image[0x08D], 25);
  // The tone typed as a small "b" is kept as the hexadecimal digit B in the low half of the byte.
  EXPECT_EQ(image[0x084] & 0x0F, 0xB);
}

TEST_F(SelectiveCallScreensTest, FleetWindowSetsMembershipAndNoFleetsEmptiesTheSequence) {
  SetSequence(kFleetSequence, "12345", {});
  Keys(Open(1) + Pick(1, 10) + key::Enter);  // "Flottes dans le réseau": OUI
  // The membership list begins with "Aucune", so fleet n is item n + 2: fleet 2 is item 4 and
  // fleet 9 is item 11.
  Keys(Script{key::Enter} + Item(4) + key::Enter);  // "Appartenance": fleet 2 yes
  Keys(Pick(4, 1));                                 // "Aucune" clears and closes
  // The list has to be opened again, since "Aucune" closed it. Fleet 2, chosen before that, must
  // show as "non" in the snapshot.
  Keys(Script{key::Enter} + Item(11) + key::Enter); // fleet 9 yes
  Keys(Script{key::Esc, key::Down, key::Enter, key::Enter});  // "Appel": yes
  SnapThen(Script{key::Esc, key::Down, key::Enter});          // back, then NON
  SnapThen(Script{key::Esc, key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 2u);
  const Snapshot& fleets = snapshots[0];
  EXPECT_EQ(fleets.Slice(11, 51, 52), "╔═");
  EXPECT_EQ(fleets.Slice(12, 52, 74), "Appartenance :         ");
  // Fleets 0 to 9 fill rows 13 to 22, which puts the fleet call on row 23.
  for (int n = 0; n < 10; ++n)
    EXPECT_EQ(fleets.Slice(13 + n, 52, 74),
              "   Flotte n°" + std::to_string(n) + (n == 9 ? " : oui" : " : non") + "    ");
  EXPECT_EQ(fleets.Slice(23, 52, 74), "Appel de flotte : oui  ");
  EXPECT_EQ(fleets.Slice(12, 76, 78), "oui") << "the panel's fleet line beside the window";
  EXPECT_EQ(PanelLine(snapshots[1], kOptionsPanel, 10),
            Padded("Flotte dans le réseau             :  non", kOptionsPanel));

  // "NON" empties the sequence only: the fleet 9 and fleet call bits checked below are still set
  // in the image.
  EXPECT_EQ(Sequence(kFleetSequence).tones, "FFFFF");
  EXPECT_EQ(Sequence(kFleetSequence).toneCount, 0);
  const EepromImage image = Encoded();
  EXPECT_EQ(image[0x061], 0xFF);
  EXPECT_EQ(image[0x020], 0x00);
  EXPECT_EQ(image[0x01F] & 0xE0, 0x60) << "fleet 9 (bit 6) and the fleet call (bit 5)";
}

TEST_F(SelectiveCallScreensTest, TransferNoGivesFixedZerosAndYesAsksTheChannel) {
  SetSequence(kTransferSequence, "12345", {false, false, true, true, false});
  config.selcall.transferAllowed = true;
  config.selcall.transferChannel = 4;
  // The channel starts at 4, yet its line must be blank in the first snapshot, because the channel
  // is shown only while the transfer is allowed.
  Keys(Open(1) + Pick(1, 11) + key::Down + key::Enter);   // "Transfert autorisé": NON
  SnapThen(Script{key::Enter, key::Enter} + T("12"));  // OUI, channel 12
  SnapThen(Script{key::Esc, key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(PanelLine(snapshots[0], kOptionsPanel, 11),
            Padded("Transfert autorisé                :  non", kOptionsPanel));
  EXPECT_EQ(PanelLine(snapshots[0], kOptionsPanel, 12),
            Padded("  Canal HF pour le transfert      : ", kOptionsPanel));
  EXPECT_EQ(PanelLine(snapshots[1], kOptionsPanel, 12),
            Padded("  Canal HF pour le transfert      :   12", kOptionsPanel));
  // "NON" wrote five zeros and dropped the variable flags; answering "OUI" afterwards does not
  // bring the old tones back.
  EXPECT_EQ(Sequence(kTransferSequence).tones, "00000");
  EXPECT_EQ(Sequence(kTransferSequence).toneCount, 5);
  EXPECT_EQ(CountVariableTones(Sequence(kTransferSequence)), 0);
  EXPECT_EQ(config.selcall.transferChannel, 12);
  EXPECT_EQ(Encoded()[0x0FC], 12);
}

TEST_F(SelectiveCallScreensTest, NumbersTakeDigitsAtTheVariablePositions) {
  SetSequence(kRelaySequence, "12345", {false, true, false, true, false});
  SetSequence(kCallSequence, "12345", {true, true, true, false, false});
  // As decoded from a record holding channel 5 and no digit.
  AbbreviatedNumber& first = config.selcall.abbreviatedNumbers[0];
  first.channel = 5;
  // F marks a position without a digit, so this number has a channel and nothing else.
  first.relayDigits = first.callDigits = "FFFFF";
  first.defined = false;
  AbbreviatedNumber& second = config.selcall.abbreviatedNumbers[1];
  second.channel = 7;
  // The panel leaves out the F positions: these relay digits show as "12" and the call digits
  // below as "345".
  second.relayDigits = "F1F2F";
  second.callDigits = "345FF";

  // The relay entry ends after two digits and the call entry after three, one for each variable
  // tone, so neither needs Enter. The channel 9 is shorter than its field and does need it.
  Keys(Open(4));
  // Number 1, OUI, then the relay digits, the call digits and the channel.
  SnapThen(Script{key::Enter, key::Enter, key::Down, key::Enter} + T("57") + key::Down +
           key::Enter + T("a1b") + Pick(3, 1) + T("9") + key::Enter);
  SnapThen(Script{key::Esc, key::Esc} + Pick(1, 2) + key::Down + key::Enter);  // 2: NON
  SnapThen(Script{key::Esc, key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(PanelLine(snapshots[0], kNumbersPanel, 1),
            Padded("Numéro 1 : canal:  5  relais:       appel:       ", kNumbersPanel));
  EXPECT_EQ(PanelLine(snapshots[0], kNumbersPanel, 2),
            Padded("Numéro 2 : canal:  7  relais: 12    appel: 345   ", kNumbersPanel));
  EXPECT_EQ(snapshots[0].Slice(7, 20, 27), "Numéro 1");
  EXPECT_EQ(PanelLine(snapshots[1], kNumbersPanel, 1),
            Padded("Numéro 1 : canal:  9  relais: 57    appel: A1B   ", kNumbersPanel));
  EXPECT_EQ(snapshots[1].Slice(11, 22, 27), "Canal ") << "the edit list under OUI";
  EXPECT_EQ(PanelLine(snapshots[2], kNumbersPanel, 2),
            Padded("Numéro 2 : canal:     relais:       appel:       ", kNumbersPanel));

  EXPECT_TRUE(first.defined) << "shown with its channel";
  // The typed 5 and 7 land on tones 2 and 4, the variable ones, and F fills the fixed positions.
  EXPECT_EQ(first.relayDigits, "F5F7F");
  EXPECT_EQ(first.relayDigitCount, 2);
  EXPECT_EQ(first.callDigits, "A1BFF");
  EXPECT_EQ(first.callDigitCount, 3);
  EXPECT_EQ(first.channel, 9);
  EXPECT_FALSE(second.defined);
  EXPECT_EQ(second.channel, kNoChannel);
  EXPECT_EQ(second.relayDigits + second.callDigits, "FFFFFFFFFF");

  const EepromImage image = Encoded();
  // The channel takes one byte, then the ten digits follow two to a byte: F5F7F and A1BFF become
  // F5 F7 FA 1B FF. The byte FA holds the last relay digit and the first call digit.
  const std::uint8_t record[] = {9, 0xF5, 0xF7, 0xFA, 0x1B, 0xFF};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(image[0x0FE + i], record[i]) << i;
  // The second record starts six bytes after the first; FF in its channel byte stands for no
  // channel.
  EXPECT_EQ(image[0x104], 0xFF);
  // The numbers of variable relay tones (2) and variable call tones (3) are stored as well.
  EXPECT_EQ(image[0x01A], 2);
  EXPECT_EQ(image[0x019], 3);
}

TEST_F(SelectiveCallScreensTest, RelayAndCallDoNothingWithoutVariableTones) {
  Keys(Open(4) + key::Enter + key::Enter);  // number 1, OUI
  Keys(Script{key::Down, key::Enter, key::Down, key::Enter});  // "Relais", "Appel"
  SnapThen(Script(5, key::Esc));
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].Slice(13, 22, 27), "Appel ") << "still the edit list";
  // An open entry would show its "Entrez" prompt on the hint line.
  EXPECT_EQ(snapshots[0].Hint(KeyAttribute()).find("Entrez"), std::string::npos);
  EXPECT_EQ(config.selcall.abbreviatedNumbers[0].relayDigits, "     ");
}

TEST_F(SelectiveCallScreensTest, PresencePanelAndCallMemory) {
  // Taken before any key, so it shows the panel as the branch opens, with the answer still "non".
  SnapThen(Script{key::Enter});                    // OUI
  SnapThen(Item(3) + Item(5) + key::Enter);        // "en fonctio. mode renvoi": OUI
  SnapThen(Script{key::Esc, key::Esc, key::Down, key::Enter});  // back, then NON
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(PanelLine(snapshots[0], kPresencePanel, 1),
            Padded("Présence d'appels sélectifs : non", kPresencePanel));
  EXPECT_EQ(PanelLine(snapshots[1], kPresencePanel, 1),
            Padded("Présence d'appels sélectifs : oui", kPresencePanel));
  EXPECT_EQ(PanelLine(snapshots[2], kMemoryPanel, 4),
            Padded("Mise en mémoire des appels indiv.       : non", kMemoryPanel));
  EXPECT_EQ(PanelLine(snapshots[2], kMemoryPanel, 5),
            Padded("Mise en mémoire en fonc. renvoi         : oui", kMemoryPanel));
  EXPECT_FALSE(config.selcall.selectiveCallsPresent);
  const EepromImage image = Encoded();
  EXPECT_TRUE(Bit(image, 0x021, 6)) << "absent: the inverted bit is set";
  // Only bit 4 is set, for the fifth item. The choice stays in the image although the presence
  // question was answered "NON" afterwards.
  EXPECT_EQ(image[0x072], 0x10);
}

TEST_F(SelectiveCallScreensTest, F1ShowsTheTopicOfTheHighlightedItemOfEachList) {
  Keys(Open(1) + Pick(1, 7) + key::Down + key::F1);  // "Systèmatique"
  // The first key of each of these scripts closes the help page; the others then move on to the
  // next list.
  SnapThen(Script{key::Enter, key::Esc} + Pick(7, 10) + key::Down + key::F1);  // fleets: NON
  SnapThen(Script{key::Enter, key::Up, key::Enter, key::Down, key::F1});       // "Appel"
  SnapThen(Script{key::Enter, key::Up, key::Enter, key::F1});                  // "Aucune"
  SnapThen(Script{key::Enter, key::Esc, key::Esc, key::Esc} + Pick(10, 12) + key::Down +
           key::F1);  // "Appel collectif"
  SnapThen(Script{key::Enter} + Script(4, key::Esc));
  Run();
  // The snapshots add up over both runs: five from the options, then this one from the number
  // menu.
  Keys(Open(4) + key::Enter + key::Enter + key::Down + key::Down + key::F1);  // number 1: "Appel"
  SnapThen(Script{key::Enter} + Script(5, key::Esc));
  Run();
  ASSERT_EQ(snapshots.size(), 6u);
  // The slice is five columns wide, so the shorter help line names end in a space.
  const char* first[] = {"L1971", "L391 ", "L411 ", "L421 ", "L441 ", "L1081"};
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(snapshots[i].Slice(8, 20, 24), first[i]) << "list " << i + 1;
}

// The telephone display exists once a telephone-mode feature is switched on
// in the selective-call options, and is then built in "Affichage".
TEST_F(SelectiveCallScreensTest, TelephoneDisplayBuiltOnceTelephoneModeIsOn) {
  EepromImage image{};
  // Nine bytes from 0x013: five with the start cells, two to a byte, then four symbol lengths.
  const std::uint8_t bytes[] = {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2};
  for (std::size_t i = 0; i < sizeof bytes; ++i) image[0x013 + i] = bytes[i];
  DecodeImage(image, config);  // MMMAAA R CCHK, no telephone-mode feature
  ASSERT_FALSE(config.selcall.telephoneModeCall);

  Keys(Open(1) + Pick(1, 6) + key::Enter + Script(3, key::Esc));  // "Appel mode téléphone": OUI
  // The option was switched on by the run before; this second visit finds the telephone display
  // item that depends on it.
  OpenBranch(kSelectiveCalls);
  // "Mode Téléphone": a space, "I", "a", "Fin de saisie".
  Keys(Script{key::Down, key::Enter, key::Enter, key::Down, key::Enter, key::Down, key::Enter,
              key::Down, key::Enter});
  SnapThen(Script{key::Esc});
  OpenBranch(kDisplay);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].Slice(6, 52, 73), "║  MMM IaaR          ║");

  const EepromImage encoded = Encoded();
  EXPECT_TRUE(Bit(encoded, 0x01F, 3));
  // The image counts cells from 0, so 4 and 5 here are the fifth and sixth cells on screen.
  EXPECT_EQ(encoded[0x017], 0x45) << "I on cell 5, a from cell 6";
}

}  // namespace
}  // namespace px3

/*
 * Drives the secrets branch of the functionality menu with scripted keys and compares the screen
 * text with the fields of config.functionalities and, in two tests, with bits of the encoded
 * EEPROM image. Keys queues the first stage; each SnapThen records the screen as the keys before
 * it have left it, then queues its own. RunScreens plays the script, so snapshots[i] shows the
 * effect of the stages before SnapThen number i, counted from 0. A script has to end with enough
 * Esc to leave every menu still open.
 */
#include <gtest/gtest.h>

#include "functionality_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// "Secrets" (item 14, row 21) opens the menu "Simplifiés " / "Avancés" at
// (20, 19); the preset list opens at (25, 17), the advanced list at (25, 18)
// with item n on row 17 + n. Panel line n is on row 5 + n, its yes/no text
// at columns 75 to 77.
class CallControlScreenTest : public FunctionalityFixture {
 protected:
  static Script OpenSecrets() { return Item(14); }
  static Script OpenAdvanced() { return Item(14) + Item(2); }
};

// The third stage's Enter closes the help and its Esc the preset list, so Pick(1, 2) moves in the
// secrets menu again. The next two Esc close the advanced list and the secrets menu, and the last
// one leaves the main menu.
TEST_F(CallControlScreenTest, SecretsOpensItsPanelAndMenusBesideTheItem) {
  Keys(OpenSecrets());
  SnapThen({key::Enter});                               // "Simplifiés "
  SnapThen(Downs(2) + key::F1);                         // help of "Secret 2 avec RA"
  SnapThen(Script{key::Enter, key::Esc} + Pick(1, 2));  // "Avancés"
  SnapThen(Script{key::Esc, key::Esc});                 // the secrets menu closes
  SnapThen({key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 5u);

  const Snapshot& menu = snapshots[0];
  const Rect panel = kCallControlPanel;
  const char* lines[] = {
      "Autorisation alternat en veille : non", "Contrôle ouv. BF   :            libre",
      "Fin de COM par séquence reçue   : non", "COM après lanc. appel indiv.    : non",
      "Retour d'appel                  : non", "   Décodage oblig. pour COM     : non",
  };
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(PanelLine(menu, panel, i + 1), Padded(lines[i], panel)) << "line " << i + 1;
  EXPECT_EQ(menu.Slice(5, 40, 41), "╔═");
  // The six lines fill rows 6 to 11, which puts the bottom border on row 12.
  EXPECT_EQ(menu.Slice(12, 78, 79), "═╝");
  EXPECT_EQ(menu.Slice(19, 19, 31), "│Simplifiés │");
  EXPECT_EQ(menu.Slice(20, 19, 31), "│Avancés    │");

  EXPECT_EQ(snapshots[1].Slice(17, 25, 40), "Secret 1 avec RA");
  // The preset list's first item is on row 17, so row 21 is the fifth, the one the preset test
  // chooses as item 5.
  EXPECT_EQ(snapshots[1].Slice(21, 25, 32), "Secret 3");
  EXPECT_EQ(snapshots[2].Slice(8, 20, 24), "L1471");
  EXPECT_EQ(snapshots[3].Slice(18, 25, 42), "Alternat en veille");
  EXPECT_EQ(snapshots[3].Slice(22, 24, 55), "│Retour d'appel                │");
  // The main panel is whole again.
  EXPECT_EQ(snapshots[4].Slice(8, 44, 78), "Marche/arret :           non validé");
}

TEST_F(CallControlScreenTest, PresetsSetSixFieldsAtOnce) {
  struct Case {
    int item;
    bool callBack, endComBySequence, comAfterIndividualCall, decodingRequiredForCom;
  };
  const Case cases[] = {
      {1, true, false, true, false},  {2, false, false, true, false}, {3, true, true, false, false},
      {4, false, true, false, false}, {5, true, true, true, true},
  };
  const Rect panel = kCallControlPanel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Functionalities& f = config.functionalities;
    // Every field starts at a value the preset must change, so one that it forgot to set would
    // fail the checks below.
    f.pttInStandby = true;
    f.afControl = 3;
    f.callBack = !c.callBack;
    f.endComBySequence = !c.endComBySequence;
    f.comAfterIndividualCall = !c.comAfterIndividualCall;
    f.decodingRequiredForCom = !c.decodingRequiredForCom;
    // Keeps index 0 for the current case. After the loop the snapshot of the last case, item 5, is
    // still there for the final check.
    snapshots.clear();
    Keys(OpenSecrets() + Item(1) + Item(c.item));
    // Only two Esc are needed, for the secrets menu and the main menu, because choosing a preset
    // closes its own list.
    SnapThen({key::Esc, key::Esc});
    RunScreens();

    EXPECT_FALSE(f.pttInStandby);
    EXPECT_EQ(f.afControl, 2);
    EXPECT_EQ(f.callBack, c.callBack);
    EXPECT_EQ(f.endComBySequence, c.endComBySequence);
    EXPECT_EQ(f.comAfterIndividualCall, c.comAfterIndividualCall);
    EXPECT_EQ(f.decodingRequiredForCom, c.decodingRequiredForCom);
    ASSERT_EQ(snapshots.size(), 1u);
    const Snapshot& s = snapshots[0];
    EXPECT_EQ(s.Slice(17, 4, 33), "│Fin de COM par touche HP    │") << "the preset list has closed";
    EXPECT_EQ(PanelLine(s, panel, 2), Padded("Contrôle ouv. BF   :          par COM", panel));
    EXPECT_EQ(s.Slice(10, 75, 77), c.callBack ? "oui" : "non");
    EXPECT_EQ(s.Slice(11, 75, 77), c.decodingRequiredForCom ? "oui" : "non");

    const EepromImage image = Encoded();
    EXPECT_TRUE(Bit(image, 0x01F, 1)) << "standby PTT refused: the inverted bit is set";
    // The two low bits hold afControl less one: 2 is stored as 01 here, and 3 as 10 in the
    // advanced test.
    EXPECT_EQ(image[0x021] & 0x03, 0x01);
    EXPECT_EQ(Bit(image, 0x01C, 5), c.callBack);
    EXPECT_EQ(Bit(image, 0x021, 2), c.endComBySequence);
    // This bit is inverted too: it is set when COM after an individual call is off.
    EXPECT_EQ(Bit(image, 0x021, 5), !c.comAfterIndividualCall);
    EXPECT_EQ(Bit(image, 0x01D, 2), c.decodingRequiredForCom);
  }
  // "Secret 3": every switch of lines 3 to 6 on.
  for (int line = 3; line <= 6; ++line)
    EXPECT_EQ(snapshots[0].Slice(5 + line, 75, 77), "oui") << line;
}

// The advanced list stays open after each choice with its bar on the item just used, so each Pick
// starts from the item before: 2 to 1, 1 to 3, 3 to 4.
TEST_F(CallControlScreenTest, AdvancedItemsEditOneFieldEach) {
  Keys(OpenAdvanced() + Item(2));
  SnapThen(Item(3));                          // "Par appel reçu"
  SnapThen(Pick(2, 1) + key::Enter);          // standby PTT: OUI at (50, 20)
  SnapThen(Pick(1, 3));                       // end of COM by sequence
  SnapThen(Script{key::Enter} + Pick(3, 4));  // OUI; then COM after individual call
  SnapThen({key::Enter});                     // OUI
  SnapThen({key::Esc, key::Esc, key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 6u);
  EXPECT_EQ(snapshots[0].Slice(20, 50, 54), "Libre");
  EXPECT_EQ(snapshots[0].Slice(22, 50, 63), "Par appel reçu");
  const Rect panel = kCallControlPanel;
  EXPECT_EQ(PanelLine(snapshots[1], panel, 2),
            Padded("Contrôle ouv. BF   :   par appel reçu", panel));
  EXPECT_EQ(snapshots[2].Slice(6, 75, 77), "oui");
  EXPECT_EQ(snapshots[3].Slice(19, 50, 52), "OUI") << "yes/no one row above the item";
  EXPECT_EQ(snapshots[4].Slice(8, 75, 77), "oui");
  EXPECT_EQ(snapshots[4].Slice(20, 50, 52), "OUI") << "yes/no one row above the item";
  EXPECT_EQ(snapshots[5].Slice(9, 75, 77), "oui");

  const Functionalities& f = config.functionalities;
  EXPECT_EQ(f.afControl, 3);
  EXPECT_TRUE(f.pttInStandby);
  EXPECT_TRUE(f.endComBySequence);
  EXPECT_TRUE(f.comAfterIndividualCall);
  EepromImage image = Encoded();
  // The mask 0x27 keeps bits 0, 1, 2 and 5. In 0x06 the low two bits are 2, for afControl 3, bit 2
  // is the end by sequence, and bit 5 is clear because COM after an individual call is on.
  EXPECT_EQ(image[0x021] & 0x27, 0x06) << "by received call, end by sequence, inverted COM bit";
  EXPECT_FALSE(Bit(image, 0x01F, 1));
}

// OUI stores the call back before the decoding question is answered, and that answer returns to
// the OUI / NON list. NON closes the list at once, so three Esc are left: advanced list, secrets
// menu, main menu.
TEST_F(CallControlScreenTest, CallBackOuiAsksForDecodingAndNonClosesTheList) {
  Keys(OpenAdvanced() + Item(5));
  SnapThen({key::Enter});           // OUI: the decoding list
  SnapThen({key::Enter});           // "Décod. obligatoire pour COM"
  SnapThen(Downs(1) + key::Enter);  // NON
  SnapThen({key::Esc, key::Esc, key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[0].Slice(20, 44, 46), "OUI");
  EXPECT_EQ(snapshots[0].Slice(25, 14, 28), "Esc: annulation") << "a simple list, without help";
  EXPECT_EQ(snapshots[1].Slice(22, 47, 74), "Décod. obligatoire pour COM ");
  EXPECT_EQ(snapshots[1].Slice(23, 47, 74), "Décod. non obligat. pour COM");
  EXPECT_EQ(snapshots[1].Slice(10, 75, 77), "oui") << "call back on";
  EXPECT_EQ(snapshots[2].Slice(11, 75, 77), "oui") << "decoding required";
  EXPECT_EQ(snapshots[2].Slice(20, 44, 46), "OUI") << "the OUI / NON list stays";
  // Column 56 is the first one right of the advanced list's frame, so blanks here can only mean
  // that nothing of the decoding list remains.
  EXPECT_EQ(snapshots[2].Slice(23, 56, 75), std::string(20, ' ')) << "the decoding list has closed";
  EXPECT_EQ(snapshots[3].Slice(10, 75, 77), "non");
  EXPECT_EQ(snapshots[3].Slice(20, 24, 55), "│Fin de COM par seq. reçue     │")
      << "the OUI / NON list has closed";

  EXPECT_FALSE(config.functionalities.callBack);
  // Turning the call back off leaves the decoding choice as it was set under OUI.
  EXPECT_TRUE(config.functionalities.decodingRequiredForCom);
}

}  // namespace
}  // namespace px3

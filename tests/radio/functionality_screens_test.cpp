/*
 * Runs the functionality menu with scripted keys and checks three things together: the text in the
 * panel, the fields of the config and the bits or bytes of the encoded image. A snapshot shows the
 * screen just before the keys given with it. The menu keeps its highlight on the item last chosen,
 * so later moves are written with Pick from that item, whereas Item counts from the first entry of
 * a menu that has just opened. Fields changed in one run are still there in the next run of the
 * same test.
 */
#include "radio/functionality_screens.h"

#include <gtest/gtest.h>

#include <functional>

#include "functionality_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// Adds nothing to the fixture; it gives these tests their suite name.
class FunctionalityEditorTest : public FunctionalityFixture {};

TEST_F(FunctionalityEditorTest, PanelShowsTheFieldsBesideTheMenuAndEscPutsTheScreenBack) {
  Functionalities& f = config.functionalities;
  f.scanningEnabled = true;
  f.preferredChannel = 5;
  // Zero is a special value: the panel then shows a line saying that there is no delay instead of
  // a number of seconds.
  f.antiBabbleTempo = 0;
  f.rearRemoteControl = 2;
  f.ramSave = true;
  f.onOffMode = 3;
  f.rogerBip = true;
  f.optionKeyInCom = true;
  // Puts some text on the screen beforehand, so that the comparison at the end covers more than an
  // empty background.
  console.Write("under");
  const std::string before = Screen();

  SnapThen({key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  const Rect panel = kFunctionalitiesPanel;
  const char* lines[] = {
      "Scanning                      : oui",
      "Canal préférentiel n°         :   5",
      "Absence tempo anti bavard.",
      "Télécom. arrière :    sur éclairage",
      "Sauvegarde RAM                : oui",
      "Marche/arret :     sous com. bouton",
      "Surpassement porteuse         : non",
      "Beep pendant séquences        : non",
      "Mise en COM par OC            : non",
      "Fin de COM par touche HP      : non",
      "Numérotation ouverte          : non",
      "Mise en COM après sonnerie    : non",
      "Rogerbip                      : oui",
      "Secrets...",
      "Gestion touche OPTION en COM  : oui",
  };
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(PanelLine(s, panel, i + 1), Padded(lines[i], panel)) << "line " << i + 1;
  // The panel rectangle is the inner area, columns 44 to 79 and rows 3 to 17, one row per line.
  // The frame lies one cell outside it, from (43, 2) to (80, 18).
  EXPECT_EQ(s.Slice(2, 43, 44), "╔═");
  EXPECT_EQ(s.Slice(18, 79, 80), "═╝");
  EXPECT_EQ(s.Attr(60, 10), 0x70);  // black on light grey

  // The menu two columns left of and two rows below the configuration item.
  EXPECT_EQ(s.Slice(7, 4, 5), "┌─");
  EXPECT_EQ(s.Slice(8, 4, 33), "│Scanning                    │");
  EXPECT_EQ(s.Slice(10, 5, 23), "Tempo \"anti-bavard\"");
  EXPECT_EQ(s.Slice(22, 4, 33), "│Gestion touche OPTION en COM│");
  const ColourSet& menu = console.palette().menuColours;
  // The first item is highlighted on opening. An attribute holds the background in its upper four
  // bits and the foreground in the lower four.
  EXPECT_EQ(s.Attr(5, 8), menu.activeBackground * 16 + menu.activeForeground);

  EXPECT_EQ(Screen(), before);
}

TEST_F(FunctionalityEditorTest, YesNoItemsAskBesideTheItemAndReachTheImage) {
  struct Case {
    int item;
    int askX, askY;  // where the OUI / NON list shows "OUI"
    // Gives a reference, so the test can set and read the field itself. The lambdas spell out
    // bool& because a deduced return type would be a plain bool, which cannot bind to it.
    std::function<bool&(Functionalities&)> field;
    std::size_t index;
    int bit;
    // True where the image stores the opposite of the field, so that a set bit means no.
    bool inverted;
  };
  // Item n is on row 7 + n and its list normally opens two rows lower: item 5, on row 12, asks on
  // row 14. Near the bottom it moves up: item 12, on row 19, asks on row 20, and items 13 and 15
  // ask two rows above their own.
  const Case cases[] = {
      {5, 30, 14, [](Functionalities& f) -> bool& { return f.ramSave; }, 0x01C, 2, true},
      {7, 30, 16, [](Functionalities& f) -> bool& { return f.carrierOverride; }, 0x01C, 4, false},
      {8, 30, 17, [](Functionalities& f) -> bool& { return f.beepDuringSequences; }, 0x01D, 7,
       false},
      {9, 30, 18, [](Functionalities& f) -> bool& { return f.comByOc; }, 0x01F, 0, false},
      {10, 30, 19, [](Functionalities& f) -> bool& { return f.endComByHpKey; }, 0x01F, 2, false},
      {11, 30, 20, [](Functionalities& f) -> bool& { return f.openNumbering; }, 0x01F, 4, false},
      {12, 30, 20, [](Functionalities& f) -> bool& { return f.comAfterRinging; }, 0x021, 4, false},
      {13, 30, 18, [](Functionalities& f) -> bool& { return f.rogerBip; }, 0x021, 7, true},
      {15, 30, 20, [](Functionalities& f) -> bool& { return f.optionKeyInCom; }, 0x01E, 2, false},
  };
  const Rect panel = kFunctionalitiesPanel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    bool& field = c.field(config.functionalities);
    field = false;
    snapshots.clear();

    // OUI, then the list left with Esc, then NON.
    Keys(Item(c.item));
    // The list opens on OUI even though the field is false, so Enter alone means yes.
    SnapThen({key::Enter});
    SnapThen(Item(c.item) + key::Esc);
    SnapThen({key::Esc});
    RunScreens();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].Slice(c.askY - 1, c.askX - 1, c.askX + 3), "┌───┐");
    EXPECT_EQ(snapshots[0].Slice(c.askY, c.askX, c.askX + 2), "OUI");
    EXPECT_EQ(snapshots[0].Slice(c.askY + 1, c.askX, c.askX + 2), "NON");
    // The value ends one column before the panel's edge, so "oui" takes columns 76 to 78 and a
    // blank follows.
    EXPECT_EQ(snapshots[1].Slice(panel.y1 + c.item - 1, 76, 79), "oui ");
    EXPECT_TRUE(field);
    // An ordinary bit must become 1 in an image of zeros here, and 0 in an image of 0xFF below, so
    // the encoder has to write it both times.
    EXPECT_EQ(Bit(Encoded(), c.index, c.bit), !c.inverted);

    // The list opens on OUI again, now with the field true, and one Down reaches NON.
    Keys(Item(c.item) + Downs(1) + key::Enter);
    SnapThen({key::Esc});
    RunScreens();
    // Snapshots are cleared once per case and not between its two runs, so the second run adds the
    // fourth one.
    EXPECT_EQ(snapshots[3].Slice(panel.y1 + c.item - 1, 76, 79), "non ");
    EXPECT_FALSE(field);
    EXPECT_EQ(Bit(Encoded(0xFF), c.index, c.bit), c.inverted);
  }
}

TEST_F(FunctionalityEditorTest, PreferredChannelAndTempoAreTypedNumbers) {
  Keys(Item(2));
  // Two digits fill the channel entry, so no Enter follows. The highlight is still on item 2, from
  // which Pick moves on to item 3.
  SnapThen(T("12") + Pick(2, 3));  // two digits end the entry
  SnapThen(T("255"));              // three digits end the entry
  // The highlight is still on item 3, so Enter alone opens the delay entry again.
  SnapThen({key::Enter});
  // A single 0 does not fill the three-digit entry and needs Enter. The refused 19 leaves the
  // channel at 12, as checked below.
  SnapThen(T("0") + key::Enter + Pick(3, 2) + T("19") + key::Esc);  // 19 refused
  SnapThen({key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 5u);
  const Rect panel = kFunctionalitiesPanel;
  EXPECT_EQ(snapshots[0].Slice(11, 10, 35), "nouveau numéro de canal : ");
  EXPECT_EQ(snapshots[1].Slice(12, 5, 40), "Nouvelle durée de la tempo. :      s");
  EXPECT_EQ(PanelLine(snapshots[2], panel, 2),
            Padded("Canal préférentiel n°         :  12", panel));
  EXPECT_EQ(PanelLine(snapshots[2], panel, 3),
            Padded("Durée tempo anti bavard (s)   : 255", panel));
  EXPECT_EQ(PanelLine(snapshots[4], panel, 3), Padded("Absence tempo anti bavard.", panel));
  EXPECT_EQ(config.functionalities.preferredChannel, 12);
  EXPECT_EQ(config.functionalities.antiBabbleTempo, 0);
  // Starting from 0xFF shows that the 0 of the delay is really written.
  const EepromImage image = Encoded(0xFF);
  EXPECT_EQ(image[0x0D9], 12);
  EXPECT_EQ(image[0x0DC], 0);
}

TEST_F(FunctionalityEditorTest, RemoteControlAndOnOffListsSetTheirModeAndClose) {
  Keys(Item(4));
  SnapThen(Item(3));
  SnapThen(Pick(4, 6) + Item(2));
  // Ends on item 6, where the highlight was in snapshot 2, so that the two whole screens can be
  // compared.
  SnapThen(Pick(6, 4) + Downs(1) + key::Esc + Pick(4, 6) + key::Esc);  // lists left: no change
  SnapThen({key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[0].Slice(13, 20, 42), "Absence                ");
  EXPECT_EQ(snapshots[0].Slice(14, 20, 42), "Sur l'éclairage clavier");
  EXPECT_EQ(snapshots[0].Slice(15, 20, 32), "Sur le klaxon");
  const Rect panel = kFunctionalitiesPanel;
  EXPECT_EQ(PanelLine(snapshots[1], panel, 4),
            Padded("Télécom. arrière :       sur klaxon", panel));
  EXPECT_EQ(snapshots[1].Slice(13, 20, 26), "       ") << "the list has closed";
  EXPECT_EQ(PanelLine(snapshots[2], panel, 6),
            Padded("Marche/arret :          automatique", panel));
  EXPECT_EQ(snapshots[3].grid, snapshots[2].grid);

  EXPECT_EQ(config.functionalities.rearRemoteControl, 3);
  EXPECT_EQ(config.functionalities.onOffMode, 2);
  const EepromImage image = Encoded();
  // The mask 0x0B covers bits 0, 1 and 3 and leaves out bit 2, which belongs to the RAM save
  // setting.
  EXPECT_EQ(image[0x01C] & 0x0B, 0x0B);  // horn in bits 0 and 1, automatic start in bit 3
  EXPECT_FALSE(Bit(image, 0x021, 3));
}

TEST_F(FunctionalityEditorTest, F1ShowsTheTopicOfTheItem) {
  Keys(Downs(14) + key::F1);
  SnapThen(Script{key::Enter} + key::Up + key::Up);  // the help closes; item 13
  SnapThen({key::F1});
  // Opens the list of item 4 and asks for help on its second entry, which has a topic of its own.
  SnapThen(Script{key::Enter} + Pick(13, 4) + key::Down + key::F1);  // item 4's list
  SnapThen(Script{key::Enter, key::Esc} + Pick(4, 1) + key::F1);     // the OUI / NON list
  SnapThen({key::Esc, key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 5u);
  EXPECT_EQ(snapshots[0].Slice(8, 20, 24), "L1991");
  EXPECT_EQ(snapshots[0].Slice(15, 20, 24), "L1998");
  EXPECT_EQ(snapshots[0].Slice(16, 20, 24), "     ");
  EXPECT_EQ(snapshots[2].Slice(8, 20, 24), "L1421");
  EXPECT_EQ(snapshots[3].Slice(8, 20, 24), "L1591");
  // Column 43 is the left frame of the panel; seeing it here shows that no help window covers it.
  EXPECT_EQ(snapshots[4].Slice(7, 40, 43), "   ║") << "no help for OUI / NON";
  EXPECT_EQ(snapshots[4].Slice(10, 8, 10), "OUI");
}

}  // namespace
}  // namespace px3

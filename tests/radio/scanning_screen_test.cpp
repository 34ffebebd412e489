#include <gtest/gtest.h>

#include "functionality_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// "Scanning" opens its OUI / NON list at (8, 10); OUI opens the scanning menu
// at (7, 12), item n on row 11 + n.
class ScanningScreenTest : public FunctionalityFixture {};

TEST_F(ScanningScreenTest, OuiOpensTheScanningScreenOverTheMainPanel) {
  Keys(Item(1));
  SnapThen({key::Enter});                   // OUI
  SnapThen(Item(4) + key::Enter);           // resume scanning: OUI
  SnapThen(Downs(2) + key::F1);             // help of the threshold
  SnapThen(Script{key::Enter} + key::Esc);  // help, then the scanning menu closes
  SnapThen({key::Esc, key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 5u);

  const Snapshot& list = snapshots[0];
  EXPECT_EQ(list.Slice(9, 7, 11), "┌───┐");
  EXPECT_EQ(list.Slice(10, 8, 10), "OUI");
  EXPECT_EQ(list.Slice(11, 8, 10), "NON");
  // A short choice without help: the simple list's hint.
  EXPECT_EQ(list.Slice(25, 14, 28), "Esc: annulation");

  const Rect panel = kScanningPanel;
  const Snapshot& open = snapshots[1];
  const char* lines[] = {
      "Scrutation double veille       : non", "Pause double veille            : non",
      "Présence à la mise ss tension  : non", "Reprise scanning en fin de COM : non",
      "Arret du scanning par alternat : non", "Seuil MDC pour scanning        :  48",
      "Type de scanning  : occupation canal",
  };
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(PanelLine(open, panel, i + 1), Padded(lines[i], panel)) << "line " << i + 1;
  EXPECT_EQ(open.Slice(6, 41, 42), "╔═");
  EXPECT_EQ(open.Slice(14, 78, 79), "═╝");
  EXPECT_EQ(open.Slice(3, 44, 78), "Scanning                      : oui") << "main panel";
  EXPECT_EQ(open.Slice(12, 7, 36), "Recherche double veille       ");
  EXPECT_EQ(open.Slice(18, 6, 37), "│Type de scanning              │");

  EXPECT_EQ(PanelLine(snapshots[2], panel, 4),
            Padded("Reprise scanning en fin de COM : oui", panel));
  EXPECT_EQ(snapshots[3].Slice(8, 20, 24), "L1691");

  // Back in the OUI / NON list: the scanning panel has gone.
  const Snapshot& back = snapshots[4];
  EXPECT_EQ(back.Slice(10, 8, 10), "OUI");
  EXPECT_EQ(back.Slice(7, 44, 78), "Sauvegarde RAM                : non");

  EXPECT_TRUE(config.functionalities.scanningEnabled);
  EXPECT_TRUE(config.functionalities.scanResumeAfterCom);
  const EepromImage image = Encoded(0x40);
  EXPECT_TRUE(Bit(image, 0x134, 7));
  EXPECT_FALSE(Bit(image, 0x134, 6)) << "resume after COM is stored inverted";
}

TEST_F(ScanningScreenTest, NonClosesTheListWithoutTheScanningScreen) {
  Functionalities& f = config.functionalities;
  f.scanningEnabled = true;
  f.dualWatchScan = true;
  f.dualWatchPause = true;
  Keys(Item(1) + Downs(1) + key::Enter);
  SnapThen({key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].Slice(10, 5, 23), "Tempo \"anti-bavard\"") << "the list has closed";
  EXPECT_EQ(snapshots[0].Slice(3, 44, 78), "Scanning                      : non");
  EXPECT_EQ(snapshots[0].Slice(7, 44, 78), "Sauvegarde RAM                : non");
  EXPECT_FALSE(f.scanningEnabled);
  EXPECT_TRUE(f.dualWatchScan);
  EXPECT_TRUE(f.dualWatchPause);

  // Esc leaves the list and the switch as they were.
  f.scanningEnabled = true;
  Keys(Item(1) + key::Esc + key::Esc);
  RunScreens();
  EXPECT_TRUE(f.scanningEnabled);
}

TEST_F(ScanningScreenTest, ThresholdAndScanTypeReachPanelAndImage) {
  Keys(Item(1) + key::Enter + Item(6));
  SnapThen(T("47") + T("60") + Pick(6, 7));  // 47 refused, 60 taken
  SnapThen(Item(2));                               // "Appel sélectif"
  SnapThen(Pick(7, 1) + key::Enter + Pick(1, 2) + key::Enter + Pick(2, 3) + key::Enter +
           Pick(3, 5) + key::Enter);  // four more switches: OUI
  SnapThen({key::Esc, key::Esc, key::Esc});
  RunScreens();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[0].Slice(19, 12, 27), "Nouveau seuil : ");
  const Rect panel = kScanningPanel;
  EXPECT_EQ(PanelLine(snapshots[1], panel, 6),
            Padded("Seuil MDC pour scanning        :  60", panel));
  EXPECT_EQ(snapshots[1].Slice(20, 22, 37), "Occupation canal");
  EXPECT_EQ(snapshots[1].Slice(21, 22, 35), "Appel sélectif");
  EXPECT_EQ(PanelLine(snapshots[2], panel, 7),
            Padded("Type de scanning  :   appel sélectif", panel));
  EXPECT_EQ(snapshots[2].Slice(20, 4, 37), "│Rogerbip                    │    ")
      << "the list has closed";
  for (int line : {1, 2, 3, 5}) EXPECT_EQ(snapshots[3].Slice(6 + line, 75, 77), "oui") << line;

  const Functionalities& f = config.functionalities;
  EXPECT_EQ(f.mdcThreshold, 60);
  EXPECT_TRUE(f.scanTypeSelectiveCall);
  EXPECT_TRUE(f.dualWatchScan && f.dualWatchPause && f.presentAtPowerOn && f.scanStopByPtt);
  const EepromImage image = Encoded();
  EXPECT_EQ(image[0x135], 60);
  // Every flag set but bit 2, which no field owns; bit 6 is set as resuming is off.
  EXPECT_EQ(image[0x134], 0xFB);
}

}  // namespace
}  // namespace px3

#include "radio/type_and_code_screens.h"

#include <gtest/gtest.h>

#include "config_tree_fixture.h"
#include "image/band_table.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// "Divers" of the configuration menu: the panel over (55, 3)-(79, 4) and
// the menu at (10, 5), "Code d'accès" on its second row; the type list of
// "Type de poste" at (13, 7).
class TypeAndCodeScreenTest : public ConfigTreeFixture {
 protected:
  TypeAndCodeScreenTest() {
    SelectType(kZA160);
    typeAndCode.accessCode = "12345678";
  }
  void SelectType(std::uint8_t type) {
    typeAndCode.radioType = type;
    SetBandValues(type, typeAndCode);
  }
  // "Divers" chosen in the configuration menu, until its menu is left.
  void Run() { OpenBranch(kMisc); }
  static std::string PanelLine(const Snapshot& s, int line) { return s.Slice(2 + line, 55, 79); }
  static std::string Text(const Snapshot& s) {
    std::string text;
    for (int y = 1; y <= 25; ++y) text += s.Slice(y, 1, 80) + "\n";
    return text;
  }

  TypeAndCode& typeAndCode = config.typeAndCode;
};

TEST_F(TypeAndCodeScreenTest, PanelShowsTypeAndCode) {
  SnapThen({key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(s.Slice(2, 54, 80), "╔═════════════════════════╗");
  EXPECT_EQ(PanelLine(s, 1), "Type du poste : PX 160   ");
  EXPECT_EQ(PanelLine(s, 2), "Code d'accès  : 12345678 ");
  EXPECT_EQ(s.Slice(5, 54, 80), "╚═════════════════════════╝");
  EXPECT_EQ(s.Attr(55, 3), 0x70);
}

TEST_F(TypeAndCodeScreenTest, UnknownTypeAndStoredCodeBytesShowAsTheyAre) {
  typeAndCode.radioType = 9;
  typeAndCode.accessCode = "AB12cd\x07\x0A";
  SnapThen({key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(PanelLine(snapshots[0], 1), "Type du poste : PX XXX   ");
  EXPECT_EQ(PanelLine(snapshots[0], 2), "Code d'accès  : AB12cd•◙ ");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(TypeAndCodeScreenTest, ChoosingATypeSetsItsBandAndRewritesThePanel) {
  SnapThen(Script{key::Enter, key::Down, key::Down, key::Down});  // "Type de poste", "RI450"
  SnapThen({key::Enter});
  SnapThen({key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[1].Slice(10, 13, 17), "RI450");
  const Snapshot& chosen = snapshots[2];
  EXPECT_EQ(PanelLine(chosen, 1), "Type du poste : PX 450   ");
  // The list closes: but for the panel, the screen is the menu's again.
  for (int y = 1; y <= 25; ++y) {
    if (y == 3) continue;
    EXPECT_EQ(chosen.Slice(y, 1, 80), snapshots[0].Slice(y, 1, 80)) << y;
  }
  EXPECT_EQ(typeAndCode.radioType, kRI450);
  EXPECT_EQ(typeAndCode.bandLowMHz, 330);
  EXPECT_EQ(typeAndCode.bandHighText, "512");
  EXPECT_EQ(typeAndCode.frequencyStepB, 1250);
}

TEST_F(TypeAndCodeScreenTest, AccessCodeNeedsAllEightDigits) {
  Keys({key::Down});
  SnapThen({key::Enter});  // "Code d'accès"
  SnapThen(T("8765432") + key::Enter);
  SnapThen(T("x1"));
  SnapThen({key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 4u);
  const Snapshot& dialog = snapshots[1];
  // The dialog on row 8 from column 5 to 27, for "Code d'accès" at (10, 6).
  EXPECT_EQ(dialog.Slice(7, 4, 28), "┌───────────────────────┐");
  EXPECT_EQ(dialog.Slice(8, 5, 27), "Nouveau code :         ");
  EXPECT_EQ(dialog.Hint(KeyAttribute()), "Entrez votre nouveau code à 8 chiffres");
  EXPECT_TRUE(dialog.cursor.visible());
  EXPECT_EQ(snapshots[2].Slice(8, 5, 27), "Nouveau code : 8765432 ");
  EXPECT_EQ(Bells(), 2) << "Enter before the eighth digit, and the letter, are refused";
  EXPECT_EQ(PanelLine(snapshots[3], 2), "Code d'accès  : 87654321 ");
  EXPECT_EQ(typeAndCode.accessCode, "87654321");
  // Only the panel changed: the dialog and its hint are gone.
  std::string expected = Text(snapshots[0]);
  const std::string oldCode = "12345678", newCode = "87654321";
  expected.replace(expected.find(oldCode), oldCode.size(), newCode);
  EXPECT_EQ(Text(snapshots[3]), expected);
}

TEST_F(TypeAndCodeScreenTest, EscLeavesTheOldCode) {
  Keys(Script{key::Down, key::Enter} + T("876") + key::Esc);
  SnapThen({key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(typeAndCode.accessCode, "12345678");
  EXPECT_EQ(PanelLine(snapshots[0], 2), "Code d'accès  : 12345678 ");
}

}  // namespace
}  // namespace px3

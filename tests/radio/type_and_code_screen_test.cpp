#include "radio/type_and_code_screen.h"

#include <gtest/gtest.h>

#include "image/band_table.h"
#include "tests/selcall/dialog_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// "Divers" highlighted at (7, 3): the menu opens at (10, 5).
class TypeAndCodeScreenTest : public DialogFixture {
 protected:
  TypeAndCodeScreenTest() {
    SelectType(kZA160);
    typeAndCode.accessCode = "12345678";
  }
  void SelectType(std::uint8_t type) {
    typeAndCode.radioType = type;
    SetBandValues(type, typeAndCode);
  }
  void Run() {
    TypeAndCodeScreen screen(console, editor, typeAndCode);
    screen.Run(7, 3);
    ExpectAllKeysUsed();
  }
  static std::string PanelLine(const Snapshot& s, int line) { return s.Slice(2 + line, 55, 79); }

  TypeAndCode typeAndCode;
};

TEST_F(TypeAndCodeScreenTest, WindowAndMenu) {
  const std::string before = Screen();
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(s.Slice(2, 54, 80), "╔═════════════════════════╗");
  EXPECT_EQ(PanelLine(s, 1), "Type du poste : PX 160   ");
  EXPECT_EQ(PanelLine(s, 2), "Code d'accès  : 12345678 ");
  EXPECT_EQ(s.Slice(5, 54, 80), "╚═════════════════════════╝");
  EXPECT_EQ(s.Attr(55, 3), 0x70);
  EXPECT_EQ(s.Slice(5, 10, 22), "Type de poste");
  EXPECT_EQ(s.Slice(6, 10, 21), "Code d'accès");
  EXPECT_EQ(Screen(), before);
}

TEST_F(TypeAndCodeScreenTest, UnknownTypeAndStoredCodeBytesShowAsTheyAre) {
  typeAndCode.radioType = 9;
  typeAndCode.accessCode = "AB12cd\x07\x0A";
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(PanelLine(snapshots[0], 1), "Type du poste : PX XXX   ");
  EXPECT_EQ(PanelLine(snapshots[0], 2), "Code d'accès  : AB12cd•◙ ");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(TypeAndCodeScreenTest, ChoosingATypeSetsItsBandAndClosesTheList) {
  terminal.Type(key::Enter);
  SnapThen(Script{key::Down, key::Down, key::Down, key::Enter});
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 2u);
  // The list at (13, 7), three right of and two below "Type de poste".
  EXPECT_EQ(snapshots[0].Slice(7, 13, 17), "VE40 ");
  EXPECT_EQ(snapshots[0].Slice(10, 13, 17), "RI450");
  EXPECT_EQ(PanelLine(snapshots[1], 1), "Type du poste : PX 450   ");
  EXPECT_NE(snapshots[1].Slice(7, 13, 17), "VE40 ") << "the list is closed";
  EXPECT_EQ(typeAndCode.radioType, kRI450);
  EXPECT_EQ(typeAndCode.bandLowMHz, 330);
  EXPECT_EQ(typeAndCode.bandHighText, "512");
  EXPECT_EQ(typeAndCode.frequencyStepB, 1250);
}

TEST_F(TypeAndCodeScreenTest, LeavingTheTypeListChangesNothing) {
  typeAndCode.radioType = 9;  // keeps the ZA160 band
  terminal.Type({key::Enter, key::Down, key::Esc, key::Esc});
  Run();
  EXPECT_EQ(typeAndCode.radioType, 9);
  EXPECT_EQ(typeAndCode.bandLowMHz, 136);
}

TEST_F(TypeAndCodeScreenTest, AccessCodeNeedsAllEightDigits) {
  SnapThen(Script{key::Down, key::Enter});
  SnapThen(T("8765432") + key::Enter);
  SnapThen(T("x1"));
  SnapThen(Script{key::Esc});
  const std::string before = Screen();
  Run();
  ASSERT_EQ(snapshots.size(), 4u);
  const Snapshot& menu = snapshots[0];
  const Snapshot& dialog = snapshots[1];
  // The dialog on row 8 from column 5 to 27, for "Code d'accès" at (10, 6).
  EXPECT_EQ(dialog.Slice(7, 4, 28), "┌───────────────────────┐");
  EXPECT_EQ(dialog.Slice(8, 5, 27), "Nouveau code :         ");
  EXPECT_EQ(dialog.Hint(KeyAttribute()), "Entrez votre nouveau code à 8 chiffres");
  EXPECT_TRUE(dialog.cursor.visible());
  EXPECT_EQ(snapshots[2].Slice(8, 5, 27), "Nouveau code : 8765432 ");
  EXPECT_EQ(Bells(), 2) << "Enter before the eighth digit, and the letter, are refused";
  const Snapshot& after = snapshots[3];
  EXPECT_EQ(PanelLine(after, 2), "Code d'accès  : 87654321 ");
  for (int y = 7; y <= 9; ++y) EXPECT_EQ(after.Slice(y, 1, 40), menu.Slice(y, 1, 40)) << y;
  EXPECT_EQ(after.Hint(KeyAttribute()), menu.Hint(KeyAttribute()));
  EXPECT_FALSE(after.cursor.visible());
  EXPECT_EQ(typeAndCode.accessCode, "87654321");
  EXPECT_EQ(Screen(), before);
}

TEST_F(TypeAndCodeScreenTest, EscLeavesTheOldCode) {
  terminal.Type({key::Down, key::Enter});
  Keys(T("876") + key::Esc + key::Esc);
  Run();
  EXPECT_EQ(typeAndCode.accessCode, "12345678");
}

}  // namespace
}  // namespace px3

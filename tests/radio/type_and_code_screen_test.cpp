/*
 * Drives the type and access code panel directly, without the menus that lead to it. The fixture
 * fills a TypeAndCode, draws the panel from it, then calls ChooseType or EnterAccessCode and
 * compares both the screen and the data. Keys for a dialog must be queued before the call that
 * opens it, since that call reads them until the dialog closes.
 */
#include "radio/type_and_code_screen.h"

#include <gtest/gtest.h>

#include "image/band_table.h"
#include "tests/selcall/dialog_fixture.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// The panel the configuration menu opens for "Divers"; the menu's second
// item "Code d'accès" at (10, 6).
class TypeAndCodeScreenTest : public DialogFixture {
 protected:
  TypeAndCodeScreenTest() {
    SelectType(kZA160);
    typeAndCode.accessCode = "12345678";
  }
  void SelectType(std::uint8_t type) {
    typeAndCode.radioType = type;
    // Sets the band along with the type, so a test starts from a consistent pair and a later
    // change of band is visible.
    SetBandValues(type, typeAndCode);
  }
  void OpenPanel() {
    panel.Init(55, 3, 79, 4, true, true, true, false, 15, 0);
    screen.ShowTypeAndCode(panel);
  }
  static std::string PanelLine(const Snapshot& s, int line) { return s.Slice(2 + line, 55, 79); }
  std::string PanelLine(int line) { return Slice(2 + line, 55, 79); }

  TypeAndCode typeAndCode;
  TypeAndCodeScreen screen{console, editor, typeAndCode};
  Window panel{console};
};

TEST_F(TypeAndCodeScreenTest, PanelShowsTypeAndCode) {
  OpenPanel();
  EXPECT_EQ(Slice(2, 54, 80), "╔═════════════════════════╗");
  EXPECT_EQ(PanelLine(1), "Type du poste : PX 160   ");
  EXPECT_EQ(PanelLine(2), "Code d'accès  : 12345678 ");
  EXPECT_EQ(Slice(5, 54, 80), "╚═════════════════════════╝");
  EXPECT_EQ(AttrAt(55, 3), 0x70);
}

TEST_F(TypeAndCodeScreenTest, UnknownTypeAndStoredCodeBytesShowAsTheyAre) {
  typeAndCode.radioType = 9;
  // Bytes 7 and 10 are the bell and line feed controls. They have to appear as their code page 437
  // glyphs, which is why the bell count must stay at zero.
  typeAndCode.accessCode = "AB12cd\x07\x0A";
  OpenPanel();
  EXPECT_EQ(PanelLine(1), "Type du poste : PX XXX   ");
  EXPECT_EQ(PanelLine(2), "Code d'accès  : AB12cd•◙ ");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(TypeAndCodeScreenTest, ChoosingATypeSetsItsBandAndRewritesThePanel) {
  OpenPanel();
  EXPECT_TRUE(screen.ChooseType(4, panel));  // the list closes
  EXPECT_EQ(PanelLine(1), "Type du poste : PX 450   ");
  EXPECT_EQ(typeAndCode.radioType, kRI450);
  EXPECT_EQ(typeAndCode.bandLowMHz, 330);
  EXPECT_EQ(typeAndCode.bandHighText, "512");
  EXPECT_EQ(typeAndCode.frequencyStepB, 1250);
}

TEST_F(TypeAndCodeScreenTest, AccessCodeNeedsAllEightDigits) {
  OpenPanel();
  const std::string before = Screen();
  SnapThen(T("8765432") + key::Enter);
  // The x is refused, then 1 is the eighth digit and closes the dialog by itself, with no Enter.
  SnapThen(T("x1"));
  screen.EnterAccessCode({10, 6}, panel);
  ExpectAllKeysUsed();
  ASSERT_EQ(snapshots.size(), 2u);
  const Snapshot& dialog = snapshots[0];
  // The dialog on row 8 from column 5 to 27, for "Code d'accès" at (10, 6).
  EXPECT_EQ(dialog.Slice(7, 4, 28), "┌───────────────────────┐");
  EXPECT_EQ(dialog.Slice(8, 5, 27), "Nouveau code :         ");
  EXPECT_EQ(dialog.Hint(KeyAttribute()), "Entrez votre nouveau code à 8 chiffres");
  EXPECT_TRUE(dialog.cursor.visible());
  EXPECT_EQ(snapshots[1].Slice(8, 5, 27), "Nouveau code : 8765432 ");
  EXPECT_EQ(Bells(), 2) << "Enter before the eighth digit, and the letter, are refused";
  EXPECT_EQ(PanelLine(2), "Code d'accès  : 87654321 ");
  EXPECT_EQ(typeAndCode.accessCode, "87654321");
  // Only the panel changed: the dialog and its hint are gone.
  std::string expected = before;
  const std::string oldCode = "12345678", newCode = "87654321";
  // Both codes have eight characters, so the replacement shifts nothing and the rest of the screen
  // can be compared character for character.
  expected.replace(expected.find(oldCode), oldCode.size(), newCode);
  EXPECT_EQ(Screen(), expected);
}

TEST_F(TypeAndCodeScreenTest, EscLeavesTheOldCode) {
  OpenPanel();
  Keys(T("876") + key::Esc);
  screen.EnterAccessCode({10, 6}, panel);
  EXPECT_EQ(typeAndCode.accessCode, "12345678");
  EXPECT_EQ(PanelLine(2), "Code d'accès  : 12345678 ");
}

}  // namespace
}  // namespace px3

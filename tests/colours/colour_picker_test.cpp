/*
 * Tests the colour picker at two levels: cell movement and attribute packing as plain functions,
 * then whole sessions on the fixture's terminal. A session queues its keys first, installs a hook
 * that looks at the screen whenever the picker waits for a key, and then calls Init, which returns
 * on Enter or Esc. The preview callback is a recorder, so the candidates can be read back in order
 * afterwards.
 */
#include "colours/colour_picker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/keys.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;

TEST(PickerMoveTest, KeysMoveAndWrapAtBothEnds) {
  struct Case {
    PickerCell from;
    std::uint8_t scan;
    PickerCell to;
  };
  // Left and Right run through the grid as one line of 128 cells: Left from {0, 3} lands on {15,
  // 2}. Up and Down keep the foreground and wrap within the eight backgrounds.
  const Case cases[] = {
      {{5, 3}, keys::kHome, {0, 0}},   {{5, 3}, keys::kEnd, {15, 7}},
      {{5, 3}, keys::kUp, {5, 2}},     {{5, 0}, keys::kUp, {5, 7}},
      {{5, 3}, keys::kDown, {5, 4}},   {{5, 7}, keys::kDown, {5, 0}},
      {{5, 3}, keys::kLeft, {4, 3}},   {{0, 3}, keys::kLeft, {15, 2}},
      {{0, 0}, keys::kLeft, {15, 7}},  {{5, 3}, keys::kRight, {6, 3}},
      {{15, 3}, keys::kRight, {0, 4}}, {{15, 7}, keys::kRight, {0, 0}},
      {{5, 3}, keys::kPgUp, {5, 3}},   {{5, 3}, keys::kF1, {5, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MovePickerCell(c.from, c.scan), c.to)
        << c.from.foreground << "/" << c.from.background << " key " << int(c.scan);
}

TEST(PickerMoveTest, AttributesAndCellsNeverBlink) {
  EXPECT_EQ(CellOfAttribute(0x1E), (PickerCell{14, 1}));
  EXPECT_EQ(CellOfAttribute(0xCF), (PickerCell{15, 4}));  // background 12 is red, 4
  EXPECT_EQ(AttributeOfCell({15, 7}), 0x7F);
}

class ColourPickerTest : public testing::UiFixture {
 protected:
  struct Call {
    std::uint8_t candidate;
    bool firstCall;
  };
  // Clears firstCall through the reference, so a later call sees true only if the picker sets it
  // again. The lambda holds this and must not outlive the fixture.
  ColourPreview Recorder() {
    return [this](Window&, std::uint8_t candidate, bool& firstCall) {
      calls.push_back({candidate, firstCall});
      firstCall = false;
    };
  }
  std::vector<Call> calls;
};

TEST_F(ColourPickerTest, GridBoxAndCandidateThenEnterTakesIt) {
  const std::string before = Screen();
  std::string shown;
  // Only the first wait is kept, since Right moves the box before the next one.
  terminal.OnKeyWait([&] {
    if (shown.empty()) shown = Screen();
  });
  terminal.Type({Right, Right, Enter});
  std::uint8_t attribute = 0x1E;  // yellow on blue: foreground 14, background 1
  ColourPicker picker(console);
  EXPECT_TRUE(picker.Init(Recorder(), attribute, "Couleurs des items actifs"));
  EXPECT_EQ(attribute, 0x20);  // two to the right of 14 on 1: 0 on 2

  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].candidate, 0x1E);
  EXPECT_TRUE(calls[0].firstCall);
  EXPECT_EQ(calls[1].candidate, 0x1F);
  EXPECT_FALSE(calls[1].firstCall);
  EXPECT_EQ(calls[2].candidate, 0x20);
  EXPECT_EQ(Screen(), before);  // everything closed

  // The first screen: titles, the grid and the box around sample 14 on 1,
  // whose "x" is at column 40, row 7.
  std::vector<std::string> rows;
  // A last row without a newline gives npos, which substr clamps to the end of the text; the row
  // count, not the position, ends the loop.
  for (std::size_t at = 0; rows.size() < 25;) {
    const std::size_t end = shown.find('\n', at);
    rows.push_back(shown.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_NE(rows[3].find("═ Couleurs disponibles ═"), std::string::npos);
  EXPECT_NE(rows[14].find("═ Couleurs des items actifs ═"), std::string::npos);
  EXPECT_NE(rows[5].find("┌─┐"), std::string::npos);
  EXPECT_NE(rows[6].find("│x│"), std::string::npos);
  EXPECT_NE(rows[7].find("└─┘"), std::string::npos);
  EXPECT_NE(rows[24].find("Esc: sortie sans modification   ↑ ↓ ← →: déplacements"),
            std::string::npos);
}

TEST_F(ColourPickerTest, SamplesShowTheirColoursAndEscKeepsTheAttribute) {
  std::vector<std::uint8_t> attrs;
  terminal.OnKeyWait([&] {
    console.Present();
    if (!attrs.empty()) return;
    // Samples are two columns apart from column 12 and one row apart from row 6, so 3 on 5 is at
    // column 12 + 2 * 3 = 18, row 6 + 5 = 11.
    attrs.push_back(terminal.AttrAt(12, 6));  // sample 0 on 0
    attrs.push_back(terminal.AttrAt(18, 11));  // sample 3 on 5
    attrs.push_back(terminal.AttrAt(42, 13));  // sample 15 on 7
    attrs.push_back(terminal.AttrAt(40, 7));   // the candidate, inside its box
    attrs.push_back(terminal.AttrAt(39, 6));   // the box: white on black
    attrs.push_back(static_cast<std::uint8_t>(terminal.shown().at(40, 7).ch));
  });
  // End previews 0x7F and Home 0x00, so Esc has real moves to discard.
  terminal.Type({End, Home, Esc});
  std::uint8_t attribute = 0x1E;
  ColourPicker picker(console);
  EXPECT_FALSE(picker.Init(Recorder(), attribute, "t"));
  EXPECT_EQ(attribute, 0x1E);
  EXPECT_EQ(attrs, (std::vector<std::uint8_t>{0x00, 0x53, 0x7F, 0x1E, 0x0F, 'x'}));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].candidate, 0x7F);
  EXPECT_EQ(calls[2].candidate, 0x00);
}

}  // namespace
}  // namespace px3

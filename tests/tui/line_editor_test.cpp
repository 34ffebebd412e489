/*
 * Drives EditLine and WaitYesNo with scripted keys on the fixture's terminal and checks the
 * returned value, the cells, the colours, the cursor and the bells; a few text conversion helpers
 * follow. A script is a vector of keys joined with the + operators, and it is queued whole before
 * the function under test runs and reads it. The fixture holds one EditorState, shared by the
 * edits of a test, so insert mode carries over unless the test resets it. The output region and
 * cursor are set before an edit because they decide where the field lies.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"
#include "config/texts.h"

namespace px3 {
namespace {

using testing::Key;
using testing::UiFixture;
namespace key = testing::key;

using Script = std::vector<Key>;

// Going through an unsigned byte keeps character codes above 127 from becoming negative where char
// is signed.
Script T(std::string_view text) {
  Script s;
  for (char c : text) s.push_back(Key::Plain(static_cast<std::uint8_t>(c)));
  return s;
}
// The left script is taken by value and extended, so a named operand keeps its own keys.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Script operator+(Script a, Key k) {
  a.push_back(k);
  return a;
}

class LineEditorTest : public UiFixture {
 protected:
  // EditLine returns only when the edit is over, so the script has to hold what ends it: Enter,
  // Esc or the character that fills the field. Keys queued after that one stay on the terminal.
  std::string Edit(const Script& keys, const EditOptions& options) {
    for (const Key& k : keys) terminal.Type(k);
    return EditLine(console, state, options);
  }
  EditorState state;
};

EditOptions Digits(int maxLength) { return {.allowed = DigitChars(), .maxLength = maxLength}; }

struct EditCase {
  const char* name;
  EditOptions options;
  Script keys;
  std::string result;
  std::string shown;  // the first 6 cells of the field afterwards
  // Rings during this edit alone, taken as a difference because the terminal's count keeps
  // running.
  int bells;
  // Keys the edit left unread; 1 shows that it returned by itself on the key before.
  std::size_t keysLeft = 0;
};

TEST_F(LineEditorTest, KeyHandling) {
  EditOptions full = Digits(4);
  full.fullLengthRequired = true;
  // With upperCase the a of "a9bF" is taken as A and just the F rings; capitalsOnly below lacks
  // the option, so the a of "aB" is refused.
  EditOptions tones{.allowed = ToneChars(), .maxLength = 5, .upperCase = true};
  EditOptions capitalsOnly{.allowed = CharSet().AddRange('A', 'E'), .maxLength = 5};
  EditOptions beeping = Digits(2);
  beeping.beepWhenFull = true;

  // After 123 and two Lefts the cursor is on the 2: a 9 replaces it and gives 193, but after Ins
  // it goes in front and gives 1923. Inserting 9 before the 3 makes 1293, which fills four places,
  // so the edit ends and the 5 stays queued. Esc returns an empty text yet leaves the typed 12 on
  // the screen.
  const std::vector<EditCase> cases = {
      {"ends by itself when full", Digits(3), T("1234"), "123", "123   ", 0, 1},
      {"Enter ends a short text", Digits(3), T("12") + key::Enter, "12", "12    ", 0},
      {"Esc gives the empty text", Digits(3), T("12") + key::Esc, "", "12    ", 0},
      {"refused character rings", Digits(3), T("1x2") + key::Enter, "12", "12    ", 1},
      {"full length refuses Enter", full, T("123") + key::Enter + T("4"), "1234", "1234  ", 1},
      {"full length still takes Esc", full, T("12") + key::Esc, "", "12    ", 0},
      {"upper case before matching", tones, T("a9bF") + key::Enter, "A9B", "A9B   ", 1},
      {"lower case refused without it", capitalsOnly, T("aB") + key::Enter, "B", "B     ", 1},
      {"overwrite after Left", Digits(5), T("123") + key::Left + key::Left + T("9") + key::Enter,
       "193", "193   ", 0},
      {"Ins then insert", Digits(5),
       T("123") + key::Left + key::Left + key::Ins + T("9") + key::Enter, "1923", "1923  ", 0},
      {"insert reaching maxLength ends", Digits(4),
       T("123") + key::Left + key::Ins + T("9") + T("5"), "1293", "1293  ", 0, 1},
      {"Right moves over the text", Digits(5),
       T("123") + key::Left + key::Left + key::Right + T("9") + key::Enter, "129", "129   ", 0},
      {"Backspace in the middle", Digits(5), T("123") + key::Left + key::Backspace + key::Enter,
       "13", "13    ", 0},
      {"Del in the middle", Digits(5), T("123") + key::Left + key::Left + key::Del + key::Enter,
       "13", "13    ", 0},
      {"nothing to take: Backspace, Left", Digits(5), Script{key::Backspace, key::Left} + T("1") +
       key::Enter, "1", "1     ", 2},
      {"nothing to take: Right, Del", Digits(5), T("1") + key::Right + key::Del + key::Enter, "1",
       "1     ", 2},
      {"other keys ring", Digits(5), Script{key::F1, key::Home, Key::Plain(9)} + T("7") + key::Enter,
       "7", "7     ", 3},
      {"bells when full", beeping, T("12"), "12", "12    ", 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases with Ins leave insert mode on, which would turn the overwrites of later cases into
    // insertions.
    state = {};
    // The whole screen is cleared, not just the field, so that blanks expected after a text cannot
    // be remains of a longer one.
    console.SetOutputRegion(1, 1, 80, 25);
    console.ClearRegion();
    console.SetOutputRegion(10, 5, 29, 5);
    // Cursor positions count from the region's corner: column 3 of a region starting at 10 is
    // screen column 12, where the slice below begins.
    console.GoToXY(3, 1);
    const int bellsBefore = terminal.bells();
    EXPECT_EQ(Edit(c.keys, c.options), c.result);
    EXPECT_EQ(Slice(5, 12, 17), c.shown);
    EXPECT_EQ(terminal.bells() - bellsBefore, c.bells);
    // Unread keys are counted first and then drained, or the next case would take them as its own
    // input.
    EXPECT_EQ(terminal.keysLeft(), c.keysLeft);
    while (terminal.keysLeft() > 0) console.ReadKey();
  }
}

TEST_F(LineEditorTest, WritesInTheCurrentColoursAtTheCursor) {
  console.SetOutputRegion(10, 5, 29, 5);
  console.SetBackground(7);
  console.SetForeground(0);
  // Region column 4 is screen column 13, so the slice from 12 to 15 shows one cell on each side of
  // the text.
  console.GoToXY(4, 1);
  EXPECT_EQ(Edit(T("42") + key::Enter, Digits(3)), "42");
  EXPECT_EQ(Slice(5, 12, 15), " 42 ");
  EXPECT_EQ(AttrAt(13, 5), 0x70);
  EXPECT_EQ(AttrAt(15, 5), 0x07);  // the cell after the text was not touched
}

// The second edit never presses Ins, yet its 3 goes in before the 2 and gives 132. In the third,
// Ins switches the mode off again, so the same keys overwrite the 2 and give 13.
TEST_F(LineEditorTest, InsertModeIsKeptFromOneEditToTheNext) {
  EXPECT_FALSE(state.insertMode);
  console.SetOutputRegion(1, 3, 80, 3);
  Edit(Script{key::Ins} + T("1") + key::Enter, Digits(5));
  EXPECT_TRUE(state.insertMode);
  console.SetOutputRegion(1, 4, 80, 4);
  EXPECT_EQ(Edit(T("12") + key::Left + T("3") + key::Enter, Digits(5)), "132");
  console.SetOutputRegion(1, 5, 80, 5);
  EXPECT_EQ(Edit(Script{key::Ins} + T("12") + key::Left + T("3") + key::Enter, Digits(5)), "13");
  EXPECT_FALSE(state.insertMode);
}

TEST_F(LineEditorTest, CursorCrossesTheRegionsRows) {
  console.SetOutputRegion(10, 5, 13, 7);  // 4 columns, 3 rows
  console.GoToXY(3, 1);
  const Script keys = T("abcde")                                  // a b | c d e
                      + key::Left + key::Left + key::Left + key::Left  // back on b
                      + T("X")                                   // overwrite b
                      + key::Right                               // over c, on d
                      + key::Ins + T("Y")                        // insert before d
                      + key::Enter;
  // X replaces b and leaves the cursor on c; Right moves to d, and Y pushes d and e one cell on.
  // The first row has room for two characters from column 12, so aXcYde splits into aX and cYde,
  // and the cursor rests on d at column 12 of row 6.
  EXPECT_EQ(Edit(keys, {.allowed = CharSet().AddRange('a', 'z').AddRange('X', 'Y'),
                        .maxLength = 9}),
            "aXcYde");
  EXPECT_EQ(Slice(5, 10, 13), "  aX");
  EXPECT_EQ(Slice(6, 10, 13), "cYde");
  EXPECT_EQ(terminal.cursor().x, 12);
  EXPECT_EQ(terminal.cursor().y, 6);
}

// The c starts the second row, at column 10. Backspace there removes the b at the end of the first
// row, c moves up into column 13 with the cursor on it, and its old cell must be blanked.
TEST_F(LineEditorTest, BackspaceAtTheStartOfARowReachesThePreviousRow) {
  console.SetOutputRegion(10, 5, 13, 7);
  console.GoToXY(3, 1);
  const Script keys = T("abc") + key::Left + key::Backspace + key::Enter;
  EXPECT_EQ(Edit(keys, {.allowed = CharSet().AddRange('a', 'z'), .maxLength = 9}), "ac");
  EXPECT_EQ(Slice(5, 10, 13), "  ac");
  EXPECT_EQ(Slice(6, 10, 13), "    ");
  EXPECT_EQ(terminal.cursor().x, 13);
  EXPECT_EQ(terminal.cursor().y, 5);
}

// Either case of the two letters answers. Enter, Esc, y and 1 are refused with one bell each,
// which makes four before the final o.
TEST_F(LineEditorTest, WaitYesNoTakesOnlyOAndN) {
  struct Case {
    Script keys;
    bool answer;
    int bells;
  } cases[] = {
      {T("O"), true, 0},
      {T("o"), true, 0},
      {T("xN"), false, 1},
      {T("n"), false, 0},
      {Script{key::Enter, key::Esc} + T("y1o"), true, 4},
      // End arrives as 0, 79 ("O"): it is one refused key, not an answer.
      {Script{key::End, Key::Ext('N')} + T("n"), false, 2},
  };
  for (const Case& c : cases) {
    const int before = terminal.bells();
    for (const Key& k : c.keys) terminal.Type(k);
    EXPECT_EQ(WaitYesNo(console), c.answer);
    EXPECT_EQ(terminal.bells() - before, c.bells);
    // The answer is the last key of each script, so an empty queue shows that the refused ones
    // were read too.
    EXPECT_EQ(terminal.keysLeft(), 0u);
  }
}

TEST(TextHelpersTest, Conversions) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(3), "   ");
  // The length is capped at 255, whatever larger count is asked for.
  EXPECT_EQ(Spaces(300).size(), 255u);

  struct ByteCase {
    std::uint8_t value;
    const char* hex;
    const char* decimal;
  } bytes[] = {{0, "00", "0"}, {10, "0A", "10"}, {200, "C8", "200"}, {255, "FF", "255"},
               {7, "07", "7"}};
  for (const ByteCase& b : bytes) {
    EXPECT_EQ(ByteToHex(b.value), b.hex);
    EXPECT_EQ(ByteToDecimal(b.value), b.decimal);
  }

  // At most n characters are read, so "12345" with n = 3 gives 123. Characters are not checked to
  // be digits: "1:" gives 1 * 10 + 10 = 20.
  struct DigitCase {
    const char* text;
    int n;
    std::uint16_t value;
  } digits[] = {
      {"0", 1, 0},       {"200", 3, 200}, {"007", 3, 7},  {"12345", 3, 123},
      {"65535", 5, 65535}, {"65536", 5, 0},  // 16-bit arithmetic wraps
      {"18", 5, 18},     // n beyond the text reads only the text
      {"", 2, 0},        {"1:", 2, 20},    // ':' counts as 10
  };
  for (const DigitCase& d : digits) EXPECT_EQ(DigitsToNumber(d.text, d.n), d.value) << d.text;
}

}  // namespace
}  // namespace px3

/*
 * Lets the user pick one text attribute from a grid and hands it back only on Enter. Init opens
 * the hint line and the grid window, then loops: it boxes the candidate, has the preview drawn,
 * reads a key and moves. During the loop the candidate is a PickerCell; it becomes an attribute
 * byte for the preview and for the final result. The box is closed after each key and opened again
 * at the next candidate.
 */
#include "colours/colour_picker.h"

#include "platform/text/cp437.h"
#include "platform/terminal/keys.h"

namespace px3 {
namespace {

constexpr int kForegrounds = 16;
constexpr int kBackgrounds = 8;
// The picker's inner area.
constexpr int kLeft = 10, kTop = 5, kRight = 44, kBottom = 14;

// Sample (f, b) has its "x" at this column and row of the picker's inner area.
constexpr int SampleColumn(int foreground) { return 2 * foreground + 3; }
constexpr int SampleRow(int background) { return background + 2; }

std::string PickerHint() {
  return HintText()
      .Key("Esc").Text(": sortie sans modification   ")
      .Key(std::string{keys::kArrowUp, ' ', keys::kArrowDown, ' ', keys::kArrowLeft, ' ',
                       keys::kArrowRight})
      .Text(": déplacements   "_cp)
      .Key(kEnterKey).Text(": validation")
      .str();
}

}  // namespace

// The remainder by 8 drops bit 7 of the attribute: 158 gives foreground 14 and background 1, and
// AttributeOfCell then returns 30.
PickerCell CellOfAttribute(std::uint8_t attribute) {
  return {attribute % 16, (attribute / 16) % 8};
}

std::uint8_t AttributeOfCell(PickerCell cell) {
  return static_cast<std::uint8_t>(cell.background * 16 + cell.foreground);
}

PickerCell MovePickerCell(PickerCell c, std::uint8_t scan) {
  // Adding the count first keeps the remainder from going negative: wrap(-1, 8) is 7.
  const auto wrap = [](int value, int count) { return (value + count) % count; };
  switch (scan) {
    case keys::kHome: return {0, 0};
    case keys::kEnd: return {kForegrounds - 1, kBackgrounds - 1};
    case keys::kUp: return {c.foreground, wrap(c.background - 1, kBackgrounds)};
    case keys::kDown: return {c.foreground, wrap(c.background + 1, kBackgrounds)};
    case keys::kLeft:
      if (c.foreground > 0) return {c.foreground - 1, c.background};
      // Left from the first cell, (0, 0), therefore ends on the last one, (15, 7).
      return {kForegrounds - 1, wrap(c.background - 1, kBackgrounds)};
    case keys::kRight:
      if (c.foreground < kForegrounds - 1) return {c.foreground + 1, c.background};
      return {0, wrap(c.background + 1, kBackgrounds)};
    default: return c;
  }
}

void ColourPicker::DrawGrid() {
  Console& c = console();
  for (int b = 0; b < kBackgrounds; ++b) {
    c.GoToXY(2, SampleRow(b));
    c.SetBackground(static_cast<std::uint8_t>(b));
    for (int f = 0; f < kForegrounds; ++f) {
      c.SetForeground(static_cast<std::uint8_t>(f));
      c.Write(" x");
    }
    c.Write(' ');
  }
}

void ColourPicker::ShowCandidate(PickerCell cell) {
  Console& c = console();
  // Columns of the inner area count from 1, hence the -1: foreground 2 is at column 7, which is
  // screen column 16.
  const int x = kLeft + SampleColumn(cell.foreground) - 1;
  const int y = kTop + SampleRow(cell.background) - 1;
  cursorBox_.Init(x, y, x, y, {.saveUnder = true, .framed = true}, 0, 15);
  c.SetBackground(static_cast<std::uint8_t>(cell.background));
  c.SetForeground(static_cast<std::uint8_t>(cell.foreground));
  c.ClearRegion();
  c.PokeText("x");  // the character only: the cell keeps the candidate colours
}

bool ColourPicker::Init(const ColourPreview& preview, std::uint8_t& attribute,
                        std::string_view bottomTitle) {
  Console& c = console();
  hint_.Init(PickerHint());
  Window::Init(kLeft, kTop, kRight, kBottom,
               {.saveUnder = true, .framed = true, .doubleLine = true, .shadow = true}, 0, 3);
  SetTitle("Couleurs disponibles");
  c.SetForeground(11);
  SetBottomTitle(bottomTitle);
  c.SetForeground(3);
  DrawGrid();

  PickerCell cell = CellOfAttribute(attribute);
  // The loop body runs at least once, so the preview has been called before it is closed below.
  bool firstCall = true;
  std::uint8_t key = 0;
  do {
    ShowCandidate(cell);
    // The preview sets colours of its own, so the attribute is put back after it.
    const std::uint8_t kept = c.attribute();
    preview(preview_, AttributeOfCell(cell), firstCall);
    c.SetAttribute(kept);
    key = c.ReadKey();
    // The scan code goes straight to the move and is not kept in key, so it cannot end the loop as
    // Enter or Esc.
    if (key == keys::kExtended) cell = MovePickerCell(cell, c.ReadKey());
    cursorBox_.Done();
  } while (key != keys::kEnter && key != keys::kEsc);

  preview_.Done();
  if (key == keys::kEnter) attribute = AttributeOfCell(cell);
  Done();
  return key == keys::kEnter;
}

void ColourPicker::Done() {
  hint_.Done();
  Window::Done();
}

}  // namespace px3

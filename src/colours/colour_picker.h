#pragma once
// The colour picker: a grid of the 16 foregrounds on the 8 backgrounds, a
// white box around the candidate, and a preview of what the candidate would
// look like. Enter takes the candidate, Esc leaves the colours as they were.
#include <cstdint>
#include <functional>
#include <string_view>

#include "tui/window.h"

namespace px3 {

// A cell of the grid: foreground 0..15 on background 0..7.
struct PickerCell {
  int foreground = 0;
  int background = 0;
  friend bool operator==(const PickerCell&, const PickerCell&) = default;
};

PickerCell CellOfAttribute(std::uint8_t attribute);
std::uint8_t AttributeOfCell(PickerCell cell);

// Where an extended key (its scan code) moves the candidate: Home and End
// to the first and last cell, the arrows one cell, wrapping at both ends
// (Left and Right move through the backgrounds as they wrap). Other keys
// stay.
PickerCell MovePickerCell(PickerCell cell, std::uint8_t scan);

// Draws a sample of the candidate attribute into the preview window; the
// first call opens it (and sets firstCall to false), later ones redraw it.
using ColourPreview =
    std::function<void(Window& preview, std::uint8_t candidate, bool& firstCall)>;

class ColourPicker : public Window {
 public:
  explicit ColourPicker(Console& console)
      : Window(console), preview_(console), cursorBox_(console), hint_(console) {}

  // Runs the picker from `attribute`; on Enter `attribute` becomes the
  // candidate chosen and the result is true, on Esc it stays.
  bool Init(const ColourPreview& preview, std::uint8_t& attribute, std::string_view bottomTitle);
  void Done() override;

 private:
  void DrawGrid();
  void ShowCandidate(PickerCell cell);

  Window preview_;
  Window cursorBox_;
  HintLine hint_;
};

}  // namespace px3

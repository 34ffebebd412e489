/*
 * A Window that opens with a fixed frame and colours and replaces its whole text on each Show;
 * Open has to come before the first Show.
 */
#include "radio/text_panel.h"

namespace px3 {

namespace {
constexpr std::uint8_t kPanelBackground = 15;
constexpr std::uint8_t kPanelForeground = 0;
}  // namespace

void TextPanel::Open(const Rect& area) {
  Init(area.x1, area.y1, area.x2, area.y2, true, true, true, false, kPanelBackground,
       kPanelForeground);
}

void TextPanel::Show(const std::vector<std::string>& lines) {
  MakeCurrent();
  // The clear has to precede the wider output region, whose added column and row cover the frame.
  console().ClearRegion();
  const Point tl = topLeft(), br = bottomRight();
  const auto width = static_cast<std::size_t>(br.X - tl.X + 1);
  const auto rows = static_cast<std::size_t>(br.Y - tl.Y + 1);
  // One column and one row more, as a full-width last line would scroll.
  console().SetOutputRegion(tl.X, tl.Y, br.X + 1, br.Y + 1);
  for (std::size_t i = 0; i < lines.size() && i < rows; ++i) {
    console().GoToXY(1, static_cast<int>(i) + 1);
    console().Write(std::string_view(lines[i]).substr(0, width));
  }
  Activate();
}

}  // namespace px3

/*
 * Opens framed panels and rewrites their whole contents from a list of lines; a panel has to be
 * opened before lines are written to it.
 */
#include "radio/panel_lines.h"

#include <string_view>

namespace px3 {

namespace {
constexpr std::uint8_t kPanelBackground = 15;
constexpr std::uint8_t kPanelForeground = 0;
}  // namespace

void OpenInfoPanel(Window& panel, const Rect& area) {
  panel.Init(area.x1, area.y1, area.x2, area.y2,
             {.saveUnder = true, .framed = true, .doubleLine = true}, kPanelBackground,
             kPanelForeground);
}

void WritePanelLines(Console& console, Window& panel, const std::vector<std::string>& lines) {
  panel.MakeCurrent();
  // Clearing comes before the output region is widened, because the extra column and row lie on
  // the frame.
  console.ClearRegion();
  const Point tl = panel.topLeft(), br = panel.bottomRight();
  // Both corners are inside the panel, hence the + 1: columns 42 to 78 make 37.
  const auto width = static_cast<std::size_t>(br.X - tl.X + 1);
  const auto rows = static_cast<std::size_t>(br.Y - tl.Y + 1);
  // One column and one row more, as a full-width last line would scroll.
  console.SetOutputRegion(tl.X, tl.Y, br.X + 1, br.Y + 1);
  for (std::size_t i = 0; i < lines.size() && i < rows; ++i) {
    console.GoToXY(1, static_cast<int>(i) + 1);
    console.Write(std::string_view(lines[i]).substr(0, width));
  }
  panel.Activate();
}

}  // namespace px3

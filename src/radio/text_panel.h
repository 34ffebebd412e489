#pragma once
// An information panel beside a menu: a window with a double frame, black
// on light grey, that saves the screen beneath it. Its lines are written
// anew whenever a value it shows changes.
#include <string>
#include <vector>

#include "tui/window.h"

namespace px3 {

class TextPanel : public Window {
 public:
  using Window::Window;

  // Opens the panel over the inner area `area`.
  void Open(const Rect& area);
  // Clears the panel and writes line i on its row i, cut to the panel's width,
  // so a full line never wraps or scrolls the panel.
  void Show(const std::vector<std::string>& lines);
};

}  // namespace px3

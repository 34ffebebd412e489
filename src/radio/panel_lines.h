#pragma once
// Information panels beside a menu: a window with a double frame, black on
// light grey, that saves the screen beneath it, and whose lines are written
// anew whenever a value it shows changes.
#include <string>
#include <vector>

#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// Opens `panel` over the inner area `area`.
void OpenInfoPanel(Window& panel, const Rect& area);

// Clears the panel and writes line i on its row i, cut to the panel's width,
// so a full line never wraps or scrolls the panel.
void WritePanelLines(Console& console, Window& panel, const std::vector<std::string>& lines);

}  // namespace px3

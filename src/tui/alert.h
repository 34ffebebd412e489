#pragma once
// Alerts: the "erreur" window every problem the user can act on is shown
// in, and the "press a key" wait that closes it.
#include <string_view>

#include "tui/console.h"

namespace px3 {

// Waits until a key is pressed, then drains the keyboard.
void WaitForKeyPress(Console& console);

// Opens a double-framed window over the inner area (x1, y1)-(x2, y2) in the
// alert colours, titled "erreur", writes the text, shows the hint
// "Appuyez sur une touche" and closes everything on a key.
void ShowAlert(Console& console, int x1, int y1, int x2, int y2, std::string_view text);

}  // namespace px3

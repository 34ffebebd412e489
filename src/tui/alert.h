#pragma once
// Alerts: the "erreur" window every problem the user can act on is shown
// in, and the "press a key" wait that closes it; and the one-line O/N
// questions.
#include <string_view>

#include "tui/console.h"

namespace px3 {

// Waits until a key is pressed, then drains the keyboard.
void WaitForKeyPress(Console& console);

// Opens a double-framed window over the inner area (x1, y1)-(x2, y2) in the
// alert colours, titled "erreur", writes the text, shows the hint
// "Appuyez sur une touche" and closes everything on a key.
void ShowAlert(Console& console, int x1, int y1, int x2, int y2, std::string_view text);

// Asks `question` in a single-framed window over columns x1..x2 of row y,
// black on light grey, with the hint "Tapez O ou N", and reads the answer
// with WaitYesNo; the cursor shows while it waits and is then as it was.
bool AskOneLineQuestion(Console& console, int x1, int y, int x2, std::string_view question);

}  // namespace px3

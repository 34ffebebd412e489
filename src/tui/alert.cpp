/*
 * Shows short modal windows and returns once the user has answered. Both kinds pair a window with
 * a hint line and close the two in the reverse of the order they were opened, so that saved screen
 * cells are put back correctly.
 */
#include "tui/alert.h"

#include "platform/text/cp437.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

void WaitForKeyPress(Console& console) {
  // The wait has no time limit, so what was drawn must be on screen before it begins.
  console.Present();
  console.clock().WaitUntil(Clock::kForever, [&] { return console.KeyPressed(); });
  // Drops the key that ended the wait, which the next menu would otherwise read.
  console.FlushKeyboard();
}

void ShowAlert(Console& console, int x1, int y1, int x2, int y2, std::string_view text) {
  const AlertColours& colours = console.palette().alertColours;
  Window window(console);
  window.Init(x1, y1, x2, y2, {.saveUnder = true, .framed = true, .doubleLine = true},
              colours.background, colours.foreground);
  window.SetTitle("erreur"_cp);
  console.Write(text);
  HintLine hint(console);
  hint.Init("Appuyez sur une touche"_cp);
  WaitForKeyPress(console);
  hint.Done();
  window.Done();
}

bool AskOneLineQuestion(Console& console, int x1, int y, int x2, std::string_view question) {
  constexpr std::uint8_t kBackground = 15;  // light grey once taken modulo 8
  constexpr std::uint8_t kForeground = 0;
  HintLine hint(console);
  hint.Init("Tapez O ou N");
  Window window(console);
  window.Init(x1, y, x2, y, {.saveUnder = true, .framed = true}, kBackground, kForeground);
  // Must be read before ShowCursor changes it.
  const std::uint16_t shape = console.cursorShape();
  console.ShowCursor();
  console.Write(question);
  const bool yes = WaitYesNo(console);
  console.SetCursorShape(shape);
  window.Done();
  hint.Done();
  return yes;
}

}  // namespace px3

#pragma once
// The link's keyboard read from a test's console, so that a scripted Esc
// stops a transfer as a typed one does in the screens.
#include "link/link_keyboard.h"
#include "tui/console.h"

namespace px3 {

inline LinkKeyboard KeyboardOf(Console& console) {
  return {[&console] { return console.KeyPressed(); }, [&console] { return console.ReadKey(); }};
}

}  // namespace px3

#pragma once
// The question asked before quitting would lose an edited configuration.
#include <string_view>

#include "platform/text/cp437.h"
#include "tui/console.h"

namespace px3 {

inline constexpr std::string_view kQuitUnsavedQuestion =
    "Personnalisation non sauvegardée. Quitter O/N? "_cp;

// Asks "Personnalisation non sauvegardée. Quitter O/N? " with WaitYesNo;
// true to quit.
bool AskQuitUnsaved(Console& console);

}  // namespace px3

#pragma once
// The dialog in which a channel frequency is typed in MHz.
#include <optional>

#include "image/area_type_and_code.h"
#include "config/frequency.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

// A one-line window over columns x - 1 to x + 35 of row y + 2 asks for
// "Nouvelle fréquence en Mhz : " until a valid frequency of the band is typed
// (each refusal beeps and asks again). Nothing for Esc or an empty entry.
// The caller's output region, cursor and colours come back.
std::optional<ParsedFrequency> AskFrequency(Console& console, EditorState& editor,
                                            const TypeAndCode& band, int x, int y);

}  // namespace px3

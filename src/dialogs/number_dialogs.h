#pragma once
// Dialogs that ask for a decimal number between two bounds. Esc or an empty
// entry leaves the caller's value as it was; a number out of bounds beeps
// and is asked again.
#include <array>
#include <cstdint>
#include <string_view>

#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

// "label : " and a number from lowText to highText (at most 3 digits each,
// as many digits as highText has); the window spans columns x to
// x + length(label) + 8 of row y + 2.
void AskNumber(Console& console, EditorState& editor, int x, int y, std::string_view label,
               std::string_view lowText, std::string_view highText, std::uint8_t& value);

// As AskNumber, with the unit ("s", or "* 10 ms") after the field and the
// bounds low and high given as numbers; lowText and highText only feed the
// hint and the field length. Columns x to x + length(label) + 15.
void AskNumberWithUnit(Console& console, EditorState& editor, int x, int y,
                       std::string_view label, bool inSeconds, std::string_view lowText,
                       std::string_view highText, std::uint8_t low, std::uint8_t high,
                       std::uint8_t& value);

// One duration (1 to 200, in 10 ms) for each of the first `count` tones (0 to
// 5), each in its own window over columns x - 8 to x + 32. changed[i] tells
// whether durations[i] was given; Esc skips to the next tone.
void AskToneDurations(Console& console, EditorState& editor, int x, int y, int count,
                      std::array<bool, 5>& changed, std::array<std::uint8_t, 5>& durations);

}  // namespace px3

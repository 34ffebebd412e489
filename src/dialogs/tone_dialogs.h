#pragma once
// Dialogs that ask for tone digits ("0" to "9", "A" to "E"; lower-case
// letters are taken as capitals) and the yes/no question asked per tone.
#include <array>
#include <string>

#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

// One tone digit, returned as its capital character ('0'..'9', 'A'..'E');
// Esc leaves tone as it was. Columns x + 5 to x + 25 of row y + 2.
void AskTone(Console& console, EditorState& editor, int x, int y, char& tone);

// Up to 5 tone digits ended by Enter; the sequence is emptied first, so Esc
// or an empty Enter leaves it empty. Columns x - 5 to x + 27.
void AskToneSequence(Console& console, EditorState& editor, int x, int y, std::string& sequence);

// Exactly `length` (1 to 5) tone digits, or decimal digits when toneDigits is
// false; Enter is refused until the field is full, and Esc empties the
// sequence. Columns x - 5 to x + 20.
void AskFixedToneSequence(Console& console, EditorState& editor, bool toneDigits, int x, int y,
                          int length, std::string& sequence);

enum class ToneQuestion { kShownAtPowerOn = 1, kVariable = 2 };

// For each of the first `count` tones (0 to 5), asks the question and waits
// for O or N (no escape); flags[i] is true for O. Columns x - 15 to x + 30.
void AskToneFlags(Console& console, int x, int y, ToneQuestion question, int count,
                  std::array<bool, 5>& flags);

}  // namespace px3

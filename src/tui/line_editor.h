#pragma once
// The line editor through which every typed value is entered (codes,
// numbers, frequencies, file names, tone digits), and the yes/no key wait.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/console.h"

namespace px3 {

// The characters a field accepts.
class CharSet {
 public:
  CharSet& Add(char c);
  CharSet& AddRange(char first, char last);
  bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }

 private:
  std::bitset<256> bits_;
};

// "0" to "9".
CharSet DigitChars();
// "0" to "9" and the tone letters from A (and a) up to lastLetter.
CharSet ToneChars(char lastLetter = 'E');

// What the editor keeps from one edit to the next, for the whole run: the
// application owns one and hands it to every field.
struct EditorState {
  bool insertMode = false;  // overwrite at start; Ins toggles it
};

struct EditOptions {
  CharSet allowed;
  int maxLength = 255;              // the field ends by itself when full (1 to 255)
  bool fullLengthRequired = false;  // Enter is refused: only a full text or Esc ends it
  bool upperCase = false;           // a to z become capitals before matching `allowed`
  bool beepWhenFull = false;        // two bells when the field fills
};

// Edits a field that starts empty at the cursor, in the current colours.
// Returns the typed text, or the empty text when the user left with Esc.
// Refused keys ring the bell and change nothing.
std::string EditLine(Console& console, EditorState& state, const EditOptions& options);

// Waits for O, o, N or n, ringing the bell at any other key; true for O or o.
bool WaitYesNo(Console& console);

}  // namespace px3

/*
 * Asks for tones one at a time, as a free sequence or as a sequence of set length, and asks a
 * yes/no question per tone. Each dialog opens an EntryWindow placed relative to the caller's x and
 * y, whose destructor ends it, and lets the field options restrict the characters and the length.
 * An empty answer leaves a single tone alone but empties a sequence.
 */
#include "dialogs/tone_dialogs.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "dialogs/entry_window.h"

namespace px3 {

namespace {

constexpr int kLongestSequence = 5;

// afterE is the hint text without its initial E, and last is the upper end of the permitted
// characters, which start at "0".
std::string ToneHint(std::string_view afterE, std::string_view last) {
  return EntryHint("menu précédent"_cp, afterE, "0", last);
}

constexpr std::string_view kSequencePrompt = "Nouvelle séquence : "_cp;

}  // namespace

void AskTone(Console& console, EditorState& editor, int x, int y, char& tone) {
  EntryWindow window(console, x + 5, x + 25, y, ToneHint("ntrez la tonalité entre "_cp, "E"));
  const std::string text = window.Ask(
      editor, "Nouveau ton : ",
      {.allowed = ToneChars(), .maxLength = 1, .fullLengthRequired = true, .upperCase = true});
  // With the full length required, a non-empty answer is exactly one character, already a capital;
  // an empty one must not be indexed.
  if (!text.empty()) tone = text[0];
}

void AskToneSequence(Console& console, EditorState& editor, int x, int y, std::string& sequence) {
  sequence.clear();
  EntryWindow window(console, x - 5, x + 27, y,
                     ToneHint("ntrez au max 5 tons chaque ton entre ", "E"));
  sequence = window.Ask(
      editor, kSequencePrompt,
      {.allowed = ToneChars(), .maxLength = kLongestSequence, .upperCase = true});
}

void AskFixedToneSequence(Console& console, EditorState& editor, bool toneDigits, int x, int y,
                          int length, std::string& sequence) {
  // The clamp comes before the hint is built, because '0' + length is a single digit only for
  // small values: 0 is asked as 1, and 7 as 5.
  length = std::clamp(length, 1, kLongestSequence);
  const std::string afterE =
      "ntrez " + std::string(1, static_cast<char>('0' + length)) + " tons chaque ton entre ";
  EntryWindow window(console, x - 5, x + 20, y, ToneHint(afterE, toneDigits ? "E" : "9"));
  sequence = window.Ask(editor, kSequencePrompt,
                        {.allowed = toneDigits ? ToneChars() : DigitChars(),
                         .maxLength = length,
                         .fullLengthRequired = true,
                         .upperCase = true});
}

void AskToneFlags(Console& console, int x, int y, ToneQuestion question, int count,
                  std::array<bool, 5>& flags) {
  count = std::clamp(count, 0, 5);
  for (int i = 1; i <= count; ++i) {
    // A new window for each tone, closed at the end of the turn, so that one question does not
    // write over the last.
    EntryWindow window(console, x - 15, x + 30, y, "Tapez O ou N");
    const std::string number = std::to_string(i);
    window.Prompt(question == ToneQuestion::kShownAtPowerOn
                      ? "ton " + number + std::string(" affiché à la mise sous tension O/N? "_cp)
                      : "Ton " + number + " variable O/N? ");
    // Tones are numbered from 1 and flags from 0; entries from count upwards keep their former
    // values.
    flags[static_cast<std::size_t>(i - 1)] = WaitYesNo(console);
  }
}

}  // namespace px3

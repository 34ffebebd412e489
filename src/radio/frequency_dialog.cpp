/*
 * Asks for a frequency, parses it against the band and repeats until the text is valid or empty.
 */
#include "radio/frequency_dialog.h"

#include "platform/text/cp437.h"
#include "dialogs/entry_window.h"
#include "tui/window.h"

namespace px3 {
namespace {

constexpr int kMaxFrequencyLength = 8;

std::string FrequencyHint(const TypeAndCode& band) {
  return HintText()
      .Key("Esc").Text(": menu préc. "_cp)
      .Key("E").Text("ntrez un nombre entre ")
      .Key(band.bandLowText).Text(" et ").Key(band.bandHighText)
      .str();
}

// Both the comma and the point are accepted as typed characters; whether the text makes a
// frequency is left to ParseFrequency.
EditOptions FrequencyChars() {
  EditOptions options{.allowed = DigitChars(), .maxLength = kMaxFrequencyLength};
  options.allowed.Add(',').Add('.');
  return options;
}

}  // namespace

std::optional<ParsedFrequency> AskFrequency(Console& console, EditorState& editor,
                                            const TypeAndCode& band, int x, int y) {
  EntryWindow window(console, x - 1, x + 35, y, FrequencyHint(band));
  const EditOptions options = FrequencyChars();
  // The window stays open across attempts, and the beep sounds only from the second one on. An
  // empty text ends the loop before it can be parsed.
  for (bool again = false;; again = true) {
    if (again) console.Beep();
    const std::string text = window.Ask(editor, "Nouvelle fréquence en Mhz : "_cp, options);
    if (text.empty()) return std::nullopt;
    if (const ParsedFrequency f = ParseFrequency(text, band); f.valid) return f;
  }
}

}  // namespace px3

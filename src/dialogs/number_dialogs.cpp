/*
 * Asks for byte-sized numbers through EntryWindow, which handles the display, the retries and the
 * cancelling. Each dialog builds its hint and bounds, then stores the answer only if AskInRange
 * returned one. The window lives as long as the local EntryWindow object, so it closes when that
 * object goes out of scope.
 */
#include "dialogs/number_dialogs.h"

#include <algorithm>
#include <string>

#include "platform/text/cp437.h"
#include "dialogs/entry_window.h"
#include "config/texts.h"

namespace px3 {

namespace {

constexpr int kLongestDuration = 200;  // 2 s in 10 ms units

std::string NumberHint(std::string_view escText, std::string_view low, std::string_view high) {
  return EntryHint(escText, "ntrez un nombre entre ", low, high);
}

int LabelLength(std::string_view label) { return static_cast<int>(label.size()); }

// What a byte can hold is the widest bound a dialog can honour.
int ByteBound(int bound) { return std::min(bound, 255); }

}  // namespace

// The bounds are read from the same texts that the hint shows, and the length of highText limits
// how many digits can be typed: "99" allows two.
void AskNumber(Console& console, EditorState& editor, int x, int y, std::string_view label,
               std::string_view lowText, std::string_view highText, std::uint8_t& value) {
  // The window is label + 9 columns wide. The prompt takes label + 3, which leaves six columns for
  // at most three digits.
  EntryWindow window(console, x, x + LabelLength(label) + 8, y,
                     NumberHint("menu précédent"_cp, lowText, highText));
  const int digits = static_cast<int>(highText.size());
  const int low = DigitsToNumber(lowText, static_cast<int>(lowText.size()));
  // Capped so that the cast to a byte below cannot change the number: a highText of "999" accepts
  // values up to 255.
  const int high = ByteBound(DigitsToNumber(highText, digits));
  const std::string prompt = std::string(label) + " : ";
  if (auto v = window.AskInRange(editor, prompt, digits, low, high))
    value = static_cast<std::uint8_t>(*v);
}

void AskNumberWithUnit(Console& console, EditorState& editor, int x, int y,
                       std::string_view label, bool inSeconds, std::string_view lowText,
                       std::string_view highText, std::uint8_t low, std::uint8_t high,
                       std::uint8_t& value) {
  // Seven columns wider than in AskNumber to make room for the unit. It starts five columns into
  // the field, and "* 10 ms" takes seven more, 12 of the 13 columns after the prompt.
  EntryWindow window(console, x, x + LabelLength(label) + 15, y,
                     NumberHint("menu précédent"_cp, lowText, highText));
  const std::string prompt = std::string(label) + " : ";
  if (auto v = window.AskInRange(editor, prompt, static_cast<int>(highText.size()), low, high,
                                 inSeconds ? "s" : "* 10 ms"))
    value = static_cast<std::uint8_t>(*v);
}

void AskToneDurations(Console& console, EditorState& editor, int x, int y, int count,
                      std::array<bool, 5>& changed, std::array<std::uint8_t, 5>& durations) {
  // All five flags are cleared before the count is looked at, so tones beyond count, or all of
  // them when count is 0, are reported as unchanged.
  changed.fill(false);
  count = std::clamp(count, 0, 5);
  for (int i = 1; i <= count; ++i) {
    // A new window is opened on each pass and closed at its end. The Esc hint announces the next
    // duration until the last tone, where it announces the return to the menu.
    EntryWindow window(
        console, x - 8, x + 32, y,
        NumberHint(i < count ? "durée suivante"_cp : "menu précédent"_cp, "1", "200"));
    const std::string prompt =
        std::string("Nouvelle durée du ton "_cp) + std::to_string(i) + " : ";
    // Without an answer neither array is touched, so durations[i - 1] keeps the caller's value.
    // The upper bound of 200 fits in a byte.
    if (auto v = window.AskInRange(editor, prompt, 3, 1, kLongestDuration, "* 10 ms")) {
      changed[static_cast<std::size_t>(i - 1)] = true;
      durations[static_cast<std::size_t>(i - 1)] = static_cast<std::uint8_t>(*v);
    }
  }
}

}  // namespace px3

/*
 * Runs a one-line entry window from opening to closing. The constructor opens the window and the
 * hint line and shows the cursor, the Ask methods write a prompt and read the field, and the
 * destructor undoes the setup. AskInRange repeats Ask until the number fits or the entry is empty.
 */
#include "dialogs/entry_window.h"

#include <string>

#include "platform/text/cp437.h"
#include "config/texts.h"

namespace px3 {

namespace {
constexpr std::uint8_t kEntryBackground = 15;  // light grey once taken modulo 8
constexpr std::uint8_t kEntryForeground = 0;
}  // namespace

// The window is made current last, after the hint line is set up, so that prompts and typing go to
// the entry window.
EntryWindow::EntryWindow(Console& console, int x1, int x2, int y, std::string_view hint)
    : console_(console),
      callerOutput_(console),
      window_(console),
      hint_(console) {
  window_.Init(x1, y + 2, x2, y + 2, {.saveUnder = true, .framed = true}, kEntryBackground,
               kEntryForeground);
  hint_.Init(hint);
  console_.ShowCursor();
  window_.MakeCurrent();
}

// The body runs before the members are destroyed, so the hint and the window are closed before
// callerOutput_ gives the caller's output back.
EntryWindow::~EntryWindow() {
  console_.HideCursor();
  hint_.Done();
  window_.Done();
}

void EntryWindow::Prompt(std::string_view prompt, std::string_view unit) {
  window_.MakeCurrent();
  console_.ClearLine();
  console_.Write(prompt);
  if (unit.empty()) return;
  // The field's column is remembered because writing the unit moves the cursor past it. With the
  // field at column 13 the unit starts at 18, which leaves five columns for typing.
  const int field = console_.WhereX();
  console_.GoToXY(field + 5, 1);
  console_.Write(unit);
  console_.GoToXY(field, 1);
}

std::string EntryWindow::Ask(EditorState& editor, std::string_view prompt,
                             const EditOptions& options, std::string_view unit) {
  Prompt(prompt, unit);
  return EditLine(console_, editor, options);
}

std::optional<int> EntryWindow::AskInRange(EditorState& editor, std::string_view prompt,
                                           int maxLength, int low, int high,
                                           std::string_view unit) {
  const EditOptions digits{.allowed = DigitChars(), .maxLength = maxLength};
  for (;;) {
    const std::string text = Ask(editor, prompt, digits, unit);
    if (text.empty()) return std::nullopt;
    // The conversion wraps at 65536, so the bounds test is only reliable for a maxLength of four
    // digits or fewer.
    const int value = DigitsToNumber(text, static_cast<int>(text.size()));
    if (value >= low && value <= high) return value;
    console_.Beep();
  }
}

// The E of "Entrez" is drawn as a key, so afterE must begin with the rest of the word, as in
// "ntrez".
std::string EntryHint(std::string_view escText, std::string_view afterE, std::string_view low,
                      std::string_view high) {
  return HintText()
      .Key("Esc").Text(" : ").Text(escText).Text("  ")
      .Key("E").Text(afterE)
      .Key(low).Text(" et ").Key(high)
      .str();
}

}  // namespace px3

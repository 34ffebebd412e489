#pragma once
// The frame shared by the value entry dialogs: a framed one-line window in
// black on light grey two rows below the caller's item, a hint line, and the
// prompt followed by the field. The caller's output region, cursor and
// colours come back when it closes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/scope_guards.h"
#include "tui/window.h"

namespace px3 {

class EntryWindow {
 public:
  // Inner area: columns x1 to x2 of row y + 2.
  EntryWindow(Console& console, int x1, int x2, int y, std::string_view hint);
  ~EntryWindow();
  EntryWindow(const EntryWindow&) = delete;
  EntryWindow& operator=(const EntryWindow&) = delete;

  // Clears the line and writes the prompt; a unit goes five columns right of
  // the start of the field. The cursor is left at the start of the field.
  void Prompt(std::string_view prompt, std::string_view unit = {});
  // Prompt, then the field.
  std::string Ask(EditorState& editor, std::string_view prompt, const EditOptions& options,
                  std::string_view unit = {});
  // Asks for a decimal number of at most maxLength digits until one between
  // low and high is typed (out of bounds: Beep and again). Nothing for Esc or
  // an empty entry.
  std::optional<int> AskInRange(EditorState& editor, std::string_view prompt, int maxLength,
                                int low, int high, std::string_view unit = {});

 private:
  Console& console_;
  OutputKept callerOutput_;  // destroyed last: the caller's output comes back after the window
  Window window_;
  HintLine hint_;
};

// "Esc : <escText>  Entrez..." with Esc, the E of Entrez, low and high as keys:
// Esc : escText  E + afterE + low + " et " + high.
std::string EntryHint(std::string_view escText, std::string_view afterE, std::string_view low,
                      std::string_view high);

}  // namespace px3

#include "tui/line_editor.h"

#include <algorithm>

#include "platform/terminal/keys.h"

namespace px3 {

CharSet& CharSet::Add(char c) {
  bits_.set(static_cast<unsigned char>(c));
  return *this;
}

CharSet& CharSet::AddRange(char first, char last) {
  // The counter is an int so that a range ending at 255 still terminates; an unsigned char would
  // wrap to 0.
  for (int c = static_cast<unsigned char>(first); c <= static_cast<unsigned char>(last); ++c)
    bits_.set(static_cast<std::size_t>(c));
  return *this;
}

CharSet DigitChars() { return CharSet().AddRange('0', '9'); }

CharSet ToneChars(char lastLetter) {
  const char lower = static_cast<char>(lastLetter - 'A' + 'a');
  return DigitChars().AddRange('A', lastLetter).AddRange('a', lower);
}

namespace {

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The field being edited: the text before the cursor and the text from the
// cursor on, with the cursor moving through the output region's rows.
class Field {
 public:
  Field(Console& console, EditorState& state, const EditOptions& options)
      : c_(console), state_(state), options_(options),
        maxLength_(static_cast<std::size_t>(std::clamp(options.maxLength, 1, 255))) {}

  std::string Run() {
    for (;;) {
      char key = static_cast<char>(c_.ReadKey());
      if (options_.upperCase) key = UpperCase(key);
      // Tested before the control keys, so a code in the allowed set is typed as text and loses
      // any editing function.
      if (options_.allowed.Contains(key)) {
        Type(key);
        // Filling the field ends the edit without Enter. With a maximum of 3 and "AB" entered,
        // typing "C" returns "ABC" at once.
        if (left_.size() + right_.size() >= maxLength_) {
          if (options_.beepWhenFull) c_.Write("\a\a");
          return left_ + right_;
        }
      } else if (key == static_cast<char>(keys::kEsc)) {
        // Esc gives the same empty text as Enter on an empty field.
        return {};
      } else if (key == static_cast<char>(keys::kExtended)) {
        ExtendedKey(c_.ReadKey());
      } else if (key == static_cast<char>(keys::kBackspace)) {
        Backspace();
      } else if (key == static_cast<char>(keys::kEnter)) {
        // A full field has already returned above, so Enter arrives here only while the text is
        // short; when full length is required it can just sound the bell.
        if (!options_.fullLengthRequired) return left_ + right_;
        c_.Bell();
      } else {
        c_.Bell();
      }
    }
  }

 private:
  void Type(char key) {
    left_ += key;
    // Overwriting drops the character under the cursor, so the length stays the same; at the end
    // of the text the key is appended in either mode.
    if (!state_.insertMode && !right_.empty()) right_.erase(0, 1);
    c_.Write(key);
    RewriteRight("");
  }

  void ExtendedKey(std::uint8_t scan) {
    switch (scan) {
      case keys::kLeft:
        if (left_.empty()) return c_.Bell();
        // The cursor moves first, then the character changes sides; nothing needs redrawing
        // because the text as a whole is unchanged.
        StepLeft();
        right_.insert(right_.begin(), left_.back());
        left_.pop_back();
        return;
      case keys::kRight:
        if (right_.empty()) return c_.Bell();
        StepRight();
        left_ += right_.front();
        right_.erase(0, 1);
        return;
      case keys::kIns:
        state_.insertMode = !state_.insertMode;
        return;
      case keys::kDel:
        if (right_.empty()) return c_.Bell();
        right_.erase(0, 1);
        // The text is now one shorter, so one blank wipes the last character's old cell: "ABC"
        // without "B" is redrawn as "C" and a blank.
        RewriteRight(" ");
        return;
      default:
        c_.Bell();
    }
  }

  void Backspace() {
    if (left_.empty()) return c_.Bell();
    left_.pop_back();
    // The step back must come before the redraw, which starts at the cursor and covers the deleted
    // character.
    StepLeft();
    RewriteRight(" ");
  }

  // Writes `right` (and what must be blanked after it) and puts the cursor
  // back where it was.
  void RewriteRight(std::string_view blank) {
    const int x = c_.WhereX(), y = c_.WhereY();
    c_.Write(right_);
    c_.Write(blank);
    c_.GoToXY(x, y);
  }

  // One cell back or forward, crossing to the neighbouring row at the
  // region's edges.
  void StepLeft() {
    const int x = c_.WhereX(), y = c_.WhereY();
    if (x > 1) c_.GoToXY(x - 1, y);
    else c_.GoToXY(c_.region().width(), y - 1);
  }
  void StepRight() {
    const int x = c_.WhereX(), y = c_.WhereY();
    if (x < c_.region().width()) c_.GoToXY(x + 1, y);
    else c_.GoToXY(1, y + 1);
  }

  Console& c_;
  EditorState& state_;
  // Held by reference, which suffices because the Field lives only for the duration of the
  // EditLine call.
  const EditOptions& options_;
  const std::size_t maxLength_;
  std::string left_, right_;
};

}  // namespace

std::string EditLine(Console& console, EditorState& state, const EditOptions& options) {
  return Field(console, state, options).Run();
}

bool WaitYesNo(Console& console) {
  for (;;) {
    const std::uint8_t key = console.ReadKey();
    switch (key) {
      case 'O': case 'o': return true;
      case 'N': case 'n': return false;
      case keys::kExtended:
        // An extended key is one key: its scan code (End is 79, like "O")
        // must not be taken for an answer.
        console.ReadKey();
        break;
      default:
        break;
    }
    console.Bell();
  }
}

}  // namespace px3

#pragma once
// The bytes a terminal sends for the keyboard become PC key codes. Every
// common form of the navigation and function keys is known (xterm's CSI and
// SS3 forms, the VT220 "ESC [ n ~" keys, the Linux console's "ESC [ [ A"
// function keys, rxvt's Home and End and its modifier forms), a modified key
// ("ESC [ 1 ; 5 A", Ctrl-Up) counts as the plain one, and a complete sequence
// that means nothing here is dropped instead of arriving as Esc and letters.
// An Esc on its own is an Esc once kEscDelayMs have passed without a byte
// that continues it.
//
// The parser is a state machine fed bytes and the time they came: it never
// reads or waits, so the terminal backend decides how to wait for
// deadline() and tests can replay any timing.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_translation.h"

namespace px3 {

// What a sequence or a character gave: a key, or something typed that px3
// cannot take (a character outside code page 437), which rings the bell.
struct KeyEvent {
  std::optional<DosKey> key;  // none: refused

  static KeyEvent Key(DosKey k) { return {k}; }
  static KeyEvent Refused() { return {}; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class KeyParser {
 public:
  using Ms = std::int64_t;
  static constexpr Ms kEscDelayMs = 25;
  // A sequence longer than this is no key: the rest of it is skipped.
  static constexpr std::size_t kMaxSequence = 32;

  // `extra` maps complete sequences (starting with Esc) to keys, for a
  // terminal whose own key strings (from its terminfo entry) the built-in
  // forms do not cover; the built-in forms take precedence.
  explicit KeyParser(std::map<std::string, DosKey> extra = {});

  // The bytes that came at `now`. A sequence left unfinished past its
  // deadline ends before the new bytes count.
  void Feed(std::string_view bytes, Ms now);
  // Ends what waits for more bytes once its deadline has passed: a lone Esc
  // becomes the Esc key, an unfinished sequence is dropped, an unfinished
  // character is refused.
  void Expire(Ms now);
  // When Expire has something to end; none while nothing is pending.
  std::optional<Ms> deadline() const;

  bool HasEvent() const { return !events_.empty(); }
  KeyEvent TakeEvent();

 private:
  enum class State { kGround, kEscape, kCsi, kLinuxFunction, kSs3, kUtf8 };

  void FeedByte(std::uint8_t byte, Ms now);
  void Ground(std::uint8_t byte, Ms now);
  void Continue(Ms now);  // the sequence goes on: its deadline moves
  void Finish();          // a complete sequence: its key, or nothing
  void Abandon();         // an incomplete sequence: nothing
  void Character(char32_t codePoint);

  std::map<std::string, DosKey> extra_;
  State state_ = State::kGround;
  std::string sequence_;  // the bytes after Esc so far
  bool overlong_ = false;  // past kMaxSequence: skipped to its end
  char32_t codePoint_ = 0;
  int continuationsLeft_ = 0;
  char32_t minimum_ = 0;     // the smallest code point of this length (no overlong forms)
  bool afterEscape_ = false;  // Alt and a character: dropped as a whole
  Ms deadline_ = 0;
  std::deque<KeyEvent> events_;
};

// The key of a complete escape sequence in one of the built-in forms; none
// when the sequence means nothing to px3. `sequence` is what follows Esc.
std::optional<DosKey> DecodeEscapeSequence(std::string_view sequence);

}  // namespace px3

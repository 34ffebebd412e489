#include "platform/terminal/key_parser.h"

#include <charconv>
#include <utility>

#include "platform/terminal/keys.h"

namespace px3 {
namespace {

constexpr std::uint8_t kEscByte = 0x1B;
constexpr std::uint8_t kShiftTabScan = 15;

DosKey Ext(std::uint8_t scan) { return {scan, true}; }

bool IsParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }     // digits ; : < = > ?
bool IsIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }  // space ! " # $ ...
bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Keys numbered as the VT220 numbers them in "ESC [ n ~" (rxvt adds 7 and 8
// for Home and End, and ends the same numbers with ^ $ @ for Ctrl, Shift and
// both).
std::optional<DosKey> Vt220Key(int n) {
  switch (n) {
    case 1: case 7: return Ext(keys::kHome);
    case 2: return Ext(keys::kIns);
    case 3: return Ext(keys::kDel);
    case 4: case 8: return Ext(keys::kEnd);
    case 5: return Ext(keys::kPgUp);
    case 6: return Ext(keys::kPgDn);
    default: break;
  }
  if (n >= 11 && n <= 15) return Ext(static_cast<std::uint8_t>(keys::kF1 + (n - 11)));
  if (n >= 17 && n <= 21) return Ext(static_cast<std::uint8_t>(keys::kF6 + (n - 17)));
  return std::nullopt;  // F11 and above, and numbers no keyboard sends
}

// The final letter of the cursor and PF keys, the same in CSI and SS3 forms
// (lower-case arrows are rxvt's Shift and Ctrl arrows).
std::optional<DosKey> LetterKey(char final) {
  switch (final) {
    case 'A': case 'a': return Ext(keys::kUp);
    case 'B': case 'b': return Ext(keys::kDown);
    case 'C': case 'c': return Ext(keys::kRight);
    case 'D': case 'd': return Ext(keys::kLeft);
    case 'H': return Ext(keys::kHome);
    case 'F': return Ext(keys::kEnd);
    case 'P': return Ext(keys::kF1);
    case 'Q': return Ext(keys::kF2);
    case 'R': return Ext(keys::kF3);
    case 'S': return Ext(keys::kF4);
    default: return std::nullopt;
  }
}

// The numeric keypad in application mode: SS3 and a letter.
std::optional<DosKey> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return DosKey{static_cast<std::uint8_t>('0' + (final - 'p'))};
  switch (final) {
    case 'M': return DosKey{keys::kEnter};
    case 'j': return DosKey{'*'};
    case 'k': return DosKey{'+'};
    case 'l': return DosKey{','};
    case 'm': return DosKey{'-'};
    case 'n': return DosKey{'.'};
    case 'o': return DosKey{'/'};
    case 'X': return DosKey{'='};
    default: return std::nullopt;
  }
}

// Parameters of a key are numbers separated by ';' (or ':'); the first is
// the key's number, the others its modifiers, which px3 ignores. A private
// marker (< = > ?) makes it a report of the terminal, not a key.
bool PlainParameters(std::string_view params) {
  for (char c : params)
    if (!(c >= '0' && c <= '9') && c != ';' && c != ':') return false;
  return true;
}

int FirstNumber(std::string_view params) {
  int n = 0;
  const auto [end, ec] = std::from_chars(params.data(), params.data() + params.size(), n);
  if (ec != std::errc{} || end == params.data()) return 1;  // an empty parameter is 1
  return n;
}

std::optional<DosKey> DecodeCsi(std::string_view body) {  // after "ESC ["
  if (body.size() == 2 && body[0] == '[') {
    // The Linux console's F1 to F5.
    if (body[1] >= 'A' && body[1] <= 'E')
      return Ext(static_cast<std::uint8_t>(keys::kF1 + (body[1] - 'A')));
    return std::nullopt;
  }
  const char final = body.back();
  const std::string_view params = body.substr(0, body.size() - 1);
  if (!PlainParameters(params)) return std::nullopt;
  switch (final) {
    case '~': case '^': case '$': case '@': return Vt220Key(FirstNumber(params));
    case 'Z': return Ext(kShiftTabScan);
    case 'P': case 'Q': case 'R': case 'S':
      // F1-F4 with modifiers are "1 ; m"; other numbers before R are the
      // terminal reporting the cursor's position.
      if (FirstNumber(params) != 1) return std::nullopt;
      return LetterKey(final);
    default: return LetterKey(final);
  }
}

std::optional<DosKey> DecodeSs3(std::string_view body) {  // after "ESC O"
  const char final = body.back();
  if (!PlainParameters(body.substr(0, body.size() - 1))) return std::nullopt;
  if (auto key = LetterKey(final)) return key;
  return KeypadKey(final);
}

}  // namespace

std::optional<DosKey> DecodeEscapeSequence(std::string_view sequence) {
  if (sequence.size() < 2) return std::nullopt;
  if (sequence[0] == '[') return DecodeCsi(sequence.substr(1));
  if (sequence[0] == 'O') return DecodeSs3(sequence.substr(1));
  return std::nullopt;
}

KeyParser::KeyParser(std::map<std::string, DosKey> extra) : extra_(std::move(extra)) {}

void KeyParser::Feed(std::string_view bytes, Ms now) {
  Expire(now);
  for (char c : bytes) FeedByte(static_cast<std::uint8_t>(c), now);
}

std::optional<KeyParser::Ms> KeyParser::deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return deadline_;
}

KeyEvent KeyParser::TakeEvent() {
  KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

void KeyParser::Expire(Ms now) {
  if (state_ == State::kGround || now < deadline_) return;
  switch (state_) {
    case State::kEscape: events_.push_back(KeyEvent::Key(DosKey{keys::kEsc})); break;
    case State::kUtf8:
      if (!afterEscape_) events_.push_back(KeyEvent::Refused());
      break;
    default: break;  // the start of a sequence that never ended
  }
  Abandon();
}

void KeyParser::Continue(Ms now) { deadline_ = now + kEscDelayMs; }

void KeyParser::Abandon() {
  state_ = State::kGround;
  sequence_.clear();
  overlong_ = false;
  afterEscape_ = false;
}

void KeyParser::Finish() {
  std::optional<DosKey> key;
  if (!overlong_) {
    key = DecodeEscapeSequence(sequence_);
    if (!key) {
      const auto it = extra_.find("\x1b" + sequence_);
      if (it != extra_.end()) key = it->second;
    }
  }
  if (key) events_.push_back(KeyEvent::Key(*key));
  Abandon();
}

void KeyParser::Character(char32_t codePoint) {
  if (auto key = TranslateKey(false, codePoint))
    events_.push_back(KeyEvent::Key(*key));
  else
    events_.push_back(KeyEvent::Refused());
}

void KeyParser::Ground(std::uint8_t byte, Ms now) {
  if (byte == kEscByte) {
    state_ = State::kEscape;
    Continue(now);
  } else if (byte < 0x80) {
    Character(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    // The first byte of a UTF-8 character says how many follow.
    state_ = State::kUtf8;
    continuationsLeft_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    codePoint_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    minimum_ = byte >= 0xF0 ? 0x10000 : byte >= 0xE0 ? 0x800 : 0x80;
    Continue(now);
  } else {
    events_.push_back(KeyEvent::Refused());  // no UTF-8 character starts so
  }
}

void KeyParser::FeedByte(std::uint8_t byte, Ms now) {
  switch (state_) {
    case State::kGround: Ground(byte, now); return;

    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        sequence_.assign(1, static_cast<char>(byte));
        Continue(now);
      } else if (byte == kEscByte) {
        events_.push_back(KeyEvent::Key(DosKey{keys::kEsc}));  // Esc, then a new start
        Continue(now);
      } else if (byte >= 0xC2 && byte <= 0xF4) {
        Ground(byte, now);  // Alt and a letter beyond ASCII: the whole letter goes
        afterEscape_ = true;
      } else {
        Abandon();  // Alt and a key: nothing px3 knows
      }
      return;

    case State::kCsi:
      if (sequence_ == "[" && byte == '[') {
        state_ = State::kLinuxFunction;
        sequence_ += '[';
        Continue(now);
        return;
      }
      [[fallthrough]];
    case State::kSs3: {
      const bool rxvtShift = byte == '$' && state_ == State::kCsi && !sequence_.empty() &&
                             sequence_.back() >= '0' && sequence_.back() <= '9';
      if (rxvtShift || IsFinal(byte)) {
        sequence_ += static_cast<char>(byte);
        Finish();
      } else if (IsParameter(byte) || IsIntermediate(byte)) {
        if (sequence_.size() < kMaxSequence)
          sequence_ += static_cast<char>(byte);
        else
          overlong_ = true;
        Continue(now);
      } else {
        // Not part of any sequence: what came so far is dropped and the
        // byte starts afresh (an Esc begins the next key).
        Abandon();
        Ground(byte, now);
      }
      return;
    }

    case State::kLinuxFunction:
      if (IsFinal(byte)) {
        sequence_ += static_cast<char>(byte);
        Finish();
      } else {
        Abandon();
        Ground(byte, now);
      }
      return;

    case State::kUtf8:
      if (byte < 0x80 || byte > 0xBF) {
        if (!afterEscape_) events_.push_back(KeyEvent::Refused());  // a broken character
        Abandon();
        Ground(byte, now);
        return;
      }
      codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
      if (--continuationsLeft_ > 0) {
        Continue(now);
        return;
      }
      {
        const bool valid = codePoint_ >= minimum_ && codePoint_ <= 0x10FFFF &&
                           !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
        const bool dropped = afterEscape_;
        Abandon();
        if (dropped) return;
        if (valid)
          Character(codePoint_);
        else
          events_.push_back(KeyEvent::Refused());
      }
      return;
  }
}

}  // namespace px3

// Arbitrary bytes from the keyboard side of the terminal, in pieces that
// arrive at arbitrary times around the Esc delay. Whatever they are, the
// parser makes at most one key of each byte, an Esc only of an Esc byte,
// extended keys only with scan codes px3 knows (3 is NUL, 15 Shift-Tab),
// and nothing stays pending once the delay has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/key_parser.h"
#include "platform/terminal/keys.h"

namespace px3::fuzz {

inline bool KnownScanCode(std::uint8_t scan) {
  return scan == 3 || scan == 15 || (scan >= keys::kF1 && scan <= keys::kF10) ||
         (scan >= keys::kHome && scan <= keys::kDel && scan != 74 && scan != 76 && scan != 78);
}

// Each piece is one control byte (its length and the time since the last
// piece) and up to 16 bytes typed. False when an invariant failed.
inline bool RunKeyParser(const std::uint8_t* data, std::size_t size) {
  KeyParser parser;
  KeyParser::Ms now = 0;
  std::size_t bytes = 0, escBytes = 0, events = 0, escEvents = 0;
  auto drain = [&] {
    while (parser.HasEvent()) {
      const KeyEvent event = parser.TakeEvent();
      ++events;
      if (!event.key) continue;
      if (event.key->extended && !KnownScanCode(event.key->code)) return false;
      if (!event.key->extended && event.key->code == keys::kEsc) ++escEvents;
    }
    return true;
  };
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(size - i, control % 16 + 1);
    now += control / 16 * 3;  // 0 to 45 ms
    const std::string_view piece(reinterpret_cast<const char*>(data + i), length);
    for (char c : piece) escBytes += c == '\x1b';
    bytes += length;
    i += length;
    parser.Feed(piece, now);
    if (const auto deadline = parser.deadline(); deadline && *deadline > now + KeyParser::kEscDelayMs)
      return false;
    if (!drain()) return false;
  }
  parser.Expire(now + KeyParser::kEscDelayMs);
  if (parser.deadline() || !drain()) return false;
  return events <= bytes && escEvents <= escBytes;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::RunKeyParser(data, size)) std::abort();
  return 0;
}

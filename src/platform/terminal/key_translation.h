#pragma once
// Keys read from curses become the key codes of a PC keyboard: plain codes,
// and extended keys as 0 followed by the scan code.
#include <cstdint>
#include <optional>

namespace px3 {

struct DosKey {
  std::uint8_t code;
  bool extended = false;  // delivered as 0, then `code`
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

// `value` is a curses key code (KEY_UP, KEY_F(1), ...: the keys a terminfo
// entry names) when `isKeyCode`, a Unicode character typed otherwise. Keys
// without a PC code and characters outside code page 437 give nothing.
std::optional<DosKey> TranslateKey(bool isKeyCode, std::uint32_t value);

}  // namespace px3

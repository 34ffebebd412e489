#include "platform/terminal/key_translation.h"

#include "platform/text/cp437.h"
#include "platform/terminal/curses_api.h"
#include "platform/terminal/keys.h"

namespace px3 {
namespace {

// Scan codes a PC keyboard gives besides those the toolkit names.
constexpr std::uint8_t kShiftTabScan = 15, kNulScan = 3;

DosKey Ext(std::uint8_t scan) { return {scan, true}; }

std::optional<DosKey> TranslateKeyCode(std::uint32_t key) {
  const int k = static_cast<int>(key);
  if (k >= KEY_F(1) && k <= KEY_F(10))
    return Ext(static_cast<std::uint8_t>(keys::kF1 + (k - KEY_F(1))));
  switch (k) {
    // Terminals send the keypad's corner keys as A1, A3, C1, C3, and some
    // send Home and End as Find and Select (the VT220 names).
    case KEY_HOME: case KEY_A1: case KEY_FIND: return Ext(keys::kHome);
    case KEY_END: case KEY_C1: case KEY_SELECT: return Ext(keys::kEnd);
    case KEY_PPAGE: case KEY_A3: return Ext(keys::kPgUp);
    case KEY_NPAGE: case KEY_C3: return Ext(keys::kPgDn);
    case KEY_UP: return Ext(keys::kUp);
    case KEY_DOWN: return Ext(keys::kDown);
    case KEY_LEFT: return Ext(keys::kLeft);
    case KEY_RIGHT: return Ext(keys::kRight);
    case KEY_IC: return Ext(keys::kIns);
    case KEY_DC: return Ext(keys::kDel);
    case KEY_BTAB: return Ext(kShiftTabScan);
    case KEY_ENTER: return DosKey{keys::kEnter};
    case KEY_BACKSPACE: return DosKey{keys::kBackspace};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<DosKey> TranslateKey(bool isKeyCode, std::uint32_t value) {
  if (isKeyCode) return TranslateKeyCode(value);
  switch (value) {
    case 0: return Ext(kNulScan);  // Ctrl-Space or Ctrl-@: a PC sends NUL as 0, 3
    case '\r': case '\n': return DosKey{keys::kEnter};
    case 127: case 8: return DosKey{keys::kBackspace};
    default: break;
  }
  if (value < 0x80) return DosKey{static_cast<std::uint8_t>(value)};
  const int code = Cp437FromCodePoint(static_cast<char32_t>(value));
  // Code page 437 also has pictures for the control codes (a smiley is 1):
  // typed, they would act as control keys, so they are dropped.
  if (code < 32 || code == 127) return std::nullopt;
  return DosKey{static_cast<std::uint8_t>(code)};
}

}  // namespace px3

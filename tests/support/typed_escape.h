#pragma once
// A stop of the link asked by Esc typed on a test's terminal, read as the
// screens read Esc during a transfer: the waiting key codes are taken up to
// an Esc, the others dropped. For the core's tests, which have no console.
#include <cstdint>

#include "link/link_stop.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/terminal.h"

namespace px3::testing {

inline LinkStop EscapeTypedOn(Terminal& terminal) {
  return {[&terminal] {
    while (terminal.KeyWaiting()) {
      std::uint8_t key = terminal.TakeKey();
      if (key == keys::kExtended && terminal.KeyWaiting()) key = terminal.TakeKey();
      if (key == keys::kEsc) return true;
    }
    return false;
  }};
}

}  // namespace px3::testing

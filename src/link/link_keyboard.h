#pragma once
// What the link needs of the keyboard to notice Esc while it waits: whether
// a key waits (never blocking) and taking it.
#include <cstdint>
#include <functional>

namespace px3 {

struct LinkKeyboard {
  std::function<bool()> keyWaiting;
  std::function<std::uint8_t()> readKey;

  // No keyboard: nothing ever waits (benchmarks, fuzzing).
  static LinkKeyboard None() {
    return {[] { return false; }, [] { return std::uint8_t{0}; }};
  }
};

}  // namespace px3

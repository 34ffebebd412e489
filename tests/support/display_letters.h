#pragma once
// Display layouts written as one letter per cell, for display tests:
// symbol k is kLetters[k] ('?' for a number no symbol has).
#include <cstdint>
#include <string>
#include <string_view>

#include "image/area_display.h"

namespace px3::testing {

inline constexpr std::string_view kLetters = "? ^CHARMvKIa";

inline std::string Cells(const DisplayLayout& layout, int count = kDisplayCells) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t k = layout[static_cast<std::size_t>(i)];
    s += k < kLetters.size() ? kLetters[k] : '?';
  }
  return s;
}

inline DisplayLayout Layout(std::string_view cells) {
  DisplayLayout layout{};
  for (std::size_t i = 0; i < layout.size(); ++i)
    layout[i] = static_cast<std::uint8_t>(kLetters.find(cells[i]));
  return layout;
}

}  // namespace px3::testing

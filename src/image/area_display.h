#pragma once
// The 16-cell display: the eleven symbols and the standard and telephone
// layouts, each cell holding a symbol number.
#include <array>
#include <cstdint>

namespace px3 {

inline constexpr int kDisplayCells = 16;
inline constexpr int kDisplaySymbolCount = 11;

// Symbol numbers, the values held by display cells.
enum DisplaySymbolNumber : std::uint8_t {
  kSymbolSpace = 1,
  kSymbolFieldStrength = 2,
  kSymbolChannel = 3,       // "C"
  kSymbolLoudspeaker = 4,   // "H"
  kSymbolCallCode = 5,      // "A"
  kSymbolRelayCode = 6,     // "R"
  kSymbolIndications = 7,   // "M"
  kSymbolCallInProgress = 8,
  kSymbolHorn = 9,          // "K"
  kSymbolInterface = 10,    // "I"
  kSymbolSubscriber = 11,   // "a"
};

struct DisplaySymbol {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t length = 1;       // cells taken
  bool mandatory = false;
  bool placed = false;
};

using DisplayLayout = std::array<std::uint8_t, kDisplayCells>;

struct DisplayConfig {
  DisplayLayout standardDisplay = FilledLayout();
  DisplayLayout telephoneDisplay = FilledLayout();
  // Symbol k is displaySymbols[k - 1]; the start-up values.
  std::array<DisplaySymbol, kDisplaySymbolCount> displaySymbols{{
      {' ', 1, false, false},
      {0x18, 1, false, false},
      {'C', 0, false, false},
      {'H', 1, true, false},
      {'A', 0, false, false},
      {'R', 0, false, false},
      {'M', 3, true, false},
      {0x19, 1, false, false},
      {'K', 1, true, false},
      {'I', 1, true, false},
      {'a', 0, true, false},
  }};

  static constexpr DisplayLayout FilledLayout() {
    DisplayLayout cells{};
    cells.fill(kSymbolSpace);
    return cells;
  }
};

}  // namespace px3

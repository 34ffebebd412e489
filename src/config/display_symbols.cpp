/*
 * Keeps symbol lengths, mandatory flags and layouts in step when tones or channels change, and
 * turns symbols and cells into text. A changed length goes through RebuildLayouts, which passes
 * the display through the image codec until its bytes settle. A changed channel goes through
 * SetChannelSymbol, which updates the symbol and the digit count together.
 */
#include "config/display_symbols.h"

#include <algorithm>
#include <string_view>

#include "image/codec_derived.h"
#include "image/codec_display.h"
#include "image/image_map.h"
#include "platform/text/cp437.h"

namespace px3 {
namespace {

// Indexed by symbol number less one, so the order of the entries must follow the numbering.
constexpr std::array<std::string_view, kDisplaySymbolCount> kItemNames = {
    "Espace  "_cp,           "Mesure de champs \x18"_cp, "Numéro canal     C"_cp,
    "HP               H"_cp, "Code appel       A"_cp,    "Code relais      R"_cp,
    "Indications      M"_cp, "Com en cours     \x19"_cp, "Klaxon           K"_cp,
    "numéro interface I"_cp, "Numéro abonné    a"_cp,
};

// A number off the list falls on the nearest end instead of outside the array: 0 gives index 0, 12
// gives index 10.
std::size_t SymbolIndex(int k) {
  return static_cast<std::size_t>(std::clamp(k, 1, kDisplaySymbolCount) - 1);
}

}  // namespace

DisplaySymbol& SymbolOf(DisplayConfig& display, int k) {
  return display.displaySymbols[SymbolIndex(k)];
}

const DisplaySymbol& SymbolOf(const DisplayConfig& display, int k) {
  return display.displaySymbols[SymbolIndex(k)];
}

void SetSymbolLength(DisplayConfig& display, int k, const std::array<bool, 5>& flags, int count) {
  const auto n = static_cast<std::ptrdiff_t>(std::clamp(count, 0, 5));
  DisplaySymbol& symbol = SymbolOf(display, k);
  const std::uint8_t before = symbol.length;
  // Only flags before n count: true, false, true, true with a count of 3 gives length 2. The
  // placed flag is left alone.
  symbol.length = static_cast<std::uint8_t>(std::count(flags.begin(), flags.begin() + n, true));
  symbol.mandatory = symbol.length != 0;
  if (symbol.length != before) RebuildLayouts(display);
}

void RebuildLayouts(DisplayConfig& display) {
  // The display's bytes: its start cells and the four lengths.
  constexpr auto kFirst = static_cast<std::ptrdiff_t>(kDisplayStartIndex);
  constexpr auto kEnd = static_cast<std::ptrdiff_t>(kSubscriberSymbolLengthIndex + 1);
  // The trips run on a scratch configuration and only the two layouts are copied back, which keeps
  // the caller's lengths and placed flags out of the decoder's reach.
  RadioConfig scratch;
  scratch.display = display;
  EepromImage saved{};
  EncodeDisplay(scratch, saved);
  // A layout whose symbols overlap may need a few trips before its start
  // cells settle; each trip is what one more load and save would do.
  for (int trip = 0; trip < kDisplayCells; ++trip) {
    // At least one decode takes place, so the layouts copied back have been read from bytes even
    // if the first comparison already matches.
    DecodeDisplay(saved, scratch);
    EepromImage again{};
    EncodeDisplay(scratch, again);
    if (std::equal(again.begin() + kFirst, again.begin() + kEnd, saved.begin() + kFirst)) break;
    saved = again;
  }
  display.standardDisplay = scratch.display.standardDisplay;
  display.telephoneDisplay = scratch.display.telephoneDisplay;
}

void SetChannelSymbol(RadioConfig& config, int highestChannel) {
  SymbolOf(config.display, kSymbolChannel).mandatory = highestChannel != 0;
  config.channelPlan.channelDigits = ChannelDigitsFor(highestChannel);
}

void SetChannelPresence(RadioConfig& config, int channel, bool present) {
  const int n = std::clamp(channel, 1, kChannelCount);
  // Written before the highest channel is looked up: with 3 and 12 present, removing 12 must yield
  // 3.
  config.channelPlan.channels[static_cast<std::size_t>(n - 1)].present = present;
  SetChannelSymbol(config, HighestPresentChannel(config.channelPlan));
}

std::string SymbolItemText(int k) { return std::string(kItemNames[SymbolIndex(k)]); }

std::string LayoutText(const DisplayConfig& display, const DisplayLayout& cells, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += CellCharacter(display, cells[static_cast<std::size_t>(i)]);
  return text;
}

char CellCharacter(const DisplayConfig& display, std::uint8_t symbol) {
  // Unlike SymbolOf, which clamps, an unknown number must not borrow the character of the first or
  // last symbol.
  if (symbol < 1 || symbol > kDisplaySymbolCount) return ' ';
  return static_cast<char>(display.displaySymbols[symbol - 1].character);
}

}  // namespace px3

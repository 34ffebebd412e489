#include "image/codec_display.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "image/byte_ops.h"

namespace px3 {
namespace {

constexpr std::size_t kIndicationsAndHorn = kDisplayStartIndex;         // M high, K low
constexpr std::size_t kCallAndRelay = kDisplayStartIndex + 1;           // A high, R low
constexpr std::size_t kChannelAndLoudspeaker = kDisplayStartIndex + 2;  // C high, H low
constexpr std::size_t kFieldAndCallInProgress = kDisplayStartIndex + 3;
constexpr std::size_t kInterfaceAndSubscriber = kDisplayStartIndex + 4;  // telephone layout

// The nibble stored for a symbol no cell holds (it reads back as cell 16).
constexpr std::uint8_t kAbsentNibble = 15;

DisplaySymbol& Symbol(RadioConfig& config, int k) {
  return config.display.displaySymbols[static_cast<std::size_t>(k - 1)];
}

// Puts `symbol` on `length` cells from the cell the nibble names; cells past
// the last one are not written.
void Place(DisplayLayout& layout, std::uint8_t nibble, int length, std::uint8_t symbol) {
  const int first = nibble;  // cell number - 1
  const int end = std::min(first + length, kDisplayCells);
  for (int i = first; i < end; ++i) layout[static_cast<std::size_t>(i)] = symbol;
}

// Cell number - 1 of the first cell holding `symbol`, none when no cell does.
std::optional<std::uint8_t> FirstCell(const DisplayLayout& layout, std::uint8_t symbol) {
  const auto at = std::find(layout.begin(), layout.end(), symbol);
  if (at == layout.end()) return std::nullopt;
  return static_cast<std::uint8_t>(at - layout.begin());
}

// The nibble of the first cell holding `symbol`, 15 when none does.
std::uint8_t FirstCellNibble(const DisplayLayout& layout, std::uint8_t symbol) {
  return FirstCell(layout, symbol).value_or(kAbsentNibble);
}

}  // namespace

void DecodeDisplay(const EepromImage& image, RadioConfig& config) {
  DisplayLayout& standard = config.display.standardDisplay;
  DisplayLayout& telephone = config.display.telephoneDisplay;
  standard.fill(kSymbolSpace);
  telephone.fill(kSymbolSpace);

  const std::uint8_t mk = image[kIndicationsAndHorn];
  const std::uint8_t ar = image[kCallAndRelay];
  const std::uint8_t ch = image[kChannelAndLoudspeaker];
  const std::uint8_t fc = image[kFieldAndCallInProgress];
  Place(standard, HighNibble(mk), Symbol(config, kSymbolIndications).length, kSymbolIndications);
  Place(standard, LowNibble(mk), 1, kSymbolHorn);
  Place(standard, HighNibble(ar), image[kCallSymbolLengthIndex], kSymbolCallCode);
  Place(standard, LowNibble(ar), image[kRelaySymbolLengthIndex], kSymbolRelayCode);
  Place(standard, HighNibble(ch), image[kChannelSymbolLengthIndex], kSymbolChannel);
  Place(standard, LowNibble(ch), 1, kSymbolLoudspeaker);
  // Field strength and call in progress share their cells with "M" and "K"
  // when they are absent.
  if (HighNibble(fc) != HighNibble(mk)) Place(standard, HighNibble(fc), 1, kSymbolFieldStrength);
  if (LowNibble(fc) != LowNibble(mk)) Place(standard, LowNibble(fc), 1, kSymbolCallInProgress);

  // The telephone layout keeps the standard one without its call code.
  std::replace_copy(standard.begin(), standard.end(), telephone.begin(),
                    std::uint8_t{kSymbolCallCode}, std::uint8_t{kSymbolSpace});
  const std::uint8_t ia = image[kInterfaceAndSubscriber];
  Place(telephone, HighNibble(ia), 1, kSymbolInterface);
  Place(telephone, LowNibble(ia), image[kSubscriberSymbolLengthIndex], kSymbolSubscriber);

  Symbol(config, kSymbolChannel).length = image[kChannelSymbolLengthIndex];
  Symbol(config, kSymbolCallCode).length = image[kCallSymbolLengthIndex];
  Symbol(config, kSymbolRelayCode).length = image[kRelaySymbolLengthIndex];
  Symbol(config, kSymbolSubscriber).length = image[kSubscriberSymbolLengthIndex];
  for (int k : {kSymbolChannel, kSymbolCallCode, kSymbolRelayCode, kSymbolSubscriber})
    Symbol(config, k).placed = true;
}

void EncodeDisplay(const RadioConfig& config, EepromImage& image) {
  const DisplayLayout& standard = config.display.standardDisplay;
  const DisplayLayout& telephone = config.display.telephoneDisplay;
  SetNibble(true, FirstCellNibble(standard, kSymbolIndications), image[kIndicationsAndHorn]);
  SetNibble(false, FirstCellNibble(standard, kSymbolHorn), image[kIndicationsAndHorn]);
  SetNibble(true, FirstCellNibble(standard, kSymbolCallCode), image[kCallAndRelay]);
  SetNibble(false, FirstCellNibble(standard, kSymbolRelayCode), image[kCallAndRelay]);
  SetNibble(true, FirstCellNibble(standard, kSymbolChannel), image[kChannelAndLoudspeaker]);
  SetNibble(false, FirstCellNibble(standard, kSymbolLoudspeaker), image[kChannelAndLoudspeaker]);

  // An absent field strength or call in progress repeats the nibble of "M"
  // or "K", which is how decoding recognises it; in cell 16 they are present
  // and give 15 like any other symbol there.
  const std::uint8_t mk = image[kIndicationsAndHorn];
  SetNibble(true, FirstCell(standard, kSymbolFieldStrength).value_or(HighNibble(mk)),
            image[kFieldAndCallInProgress]);
  SetNibble(false, FirstCell(standard, kSymbolCallInProgress).value_or(LowNibble(mk)),
            image[kFieldAndCallInProgress]);

  SetNibble(true, FirstCellNibble(telephone, kSymbolInterface), image[kInterfaceAndSubscriber]);
  SetNibble(false, FirstCellNibble(telephone, kSymbolSubscriber), image[kInterfaceAndSubscriber]);

  const auto& symbols = config.display.displaySymbols;
  image[kChannelSymbolLengthIndex] = symbols[kSymbolChannel - 1].length;
  image[kCallSymbolLengthIndex] = symbols[kSymbolCallCode - 1].length;
  image[kRelaySymbolLengthIndex] = symbols[kSymbolRelayCode - 1].length;
  image[kSubscriberSymbolLengthIndex] = symbols[kSymbolSubscriber - 1].length;
}

}  // namespace px3

#include "fields/unowned_bits.h"

#include "config/configuration.h"
#include "image/image_map.h"

namespace px3::fields {

EepromImage UnownedMask(const RadioConfig& config) {
  // A bit that encoding writes takes the same value over any image; one it
  // leaves keeps the 0 of one image and the 1 of the other.
  EepromImage filled{};
  filled.fill(0xFF);
  const EepromImage zeros = Configuration(EepromImage{}, config).Encoded();
  const EepromImage ones = Configuration(filled, config).Encoded();
  EepromImage mask{};
  for (std::size_t i = 0; i < kImageSize; ++i) mask[i] = static_cast<std::uint8_t>(zeros[i] ^ ones[i]);
  // The lower word of a present channel's frequency without its 100 kHz
  // word is written back as it was read, and no value shows it.
  for (int n = 1; n <= kChannelCount; ++n) {
    const ChannelRecord& c = config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
    if (!c.present) continue;
    if (c.txHundredKHz == kNoFrequency) mask[ChannelTxFrequencyIndex(n) + 2] = mask[ChannelTxFrequencyIndex(n) + 3] = 0xFF;
    if (c.rxHundredKHz == kNoFrequency) mask[ChannelRxFrequencyIndex(n) + 2] = mask[ChannelRxFrequencyIndex(n) + 3] = 0xFF;
  }
  return mask;
}

}  // namespace px3::fields

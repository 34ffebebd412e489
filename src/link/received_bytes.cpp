/*
 * Stores received records in two passes: the first only checks, the second only writes. A refused
 * record therefore leaves the target, the received bits and the progress count as they were.
 */
#include "link/received_bytes.h"

namespace px3 {

ReceivedBytes::Outcome ReceivedBytes::Take(EepromImage& target, std::uint16_t address,
                                           std::span<const std::uint8_t> data) {
  // Without this return, an empty record would find no byte in the image and be refused as outside
  // it.
  if (data.empty()) return {Verdict::kTaken, address};
  bool inImage = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Computed in 32 bits so that an address past 0xFFFF does not wrap to 0.
    const std::uint32_t at = address + static_cast<std::uint32_t>(i);
    if (!AddressInImage(at)) continue;
    inImage = true;
    const std::size_t index = at - kImageBaseAddress;
    // A byte repeated with the same value passes.
    if (received_[index] && target[index] != data[i]) return {Verdict::kConflict, at};
  }
  if (!inImage) return {Verdict::kOutsideImage, address};
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::uint32_t at = address + static_cast<std::uint32_t>(i);
    if (!AddressInImage(at)) continue;
    const std::size_t index = at - kImageBaseAddress;
    target[index] = data[i];
    // Tested before the bit is set, so a repeated byte counts once.
    if (!received_[index] && IsProgrammedAddress(at)) ++programmedReceived_;
    received_[index] = true;
  }
  return {Verdict::kTaken, address};
}

std::optional<ImageRange> ReceivedBytes::FirstMissing() const {
  std::size_t first = 0;
  while (first < kImageSize && received_[first]) ++first;
  if (first == kImageSize) return std::nullopt;
  std::size_t last = first;
  while (last + 1 < kImageSize && !received_[last + 1]) ++last;
  return ImageRange{static_cast<std::uint16_t>(kImageBaseAddress + first),
                    static_cast<std::uint16_t>(kImageBaseAddress + last)};
}

}  // namespace px3

#pragma once
// The bytes of the image that a read has received so far: a record's bytes
// are stored into the target only when the record has a byte in the image
// and gives no byte already received another value; bytes addressed past
// the image's ends have no place in it and are left out.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "image/eeprom_image.h"
#include "link/programmed_bytes.h"

namespace px3 {

class ReceivedBytes {
 public:
  enum class Verdict {
    kTaken,         // stored (a record without data bytes brings nothing)
    kOutsideImage,  // no byte of the record falls in the image
    kConflict,      // a byte already received had another value
  };
  struct Outcome {
    Verdict verdict;
    std::uint32_t address;  // kConflict: the first such byte
  };

  // One received record: its data bytes from radio address `address` on.
  Outcome Take(EepromImage& target, std::uint16_t address, std::span<const std::uint8_t> data);

  bool Complete() const { return received_.all(); }
  std::size_t MissingCount() const { return received_.size() - received_.count(); }
  // The first run of bytes not received, as radio addresses.
  std::optional<ImageRange> FirstMissing() const;
  // How many of the bytes programming writes have arrived.
  std::size_t ProgrammedReceived() const { return programmedReceived_; }

 private:
  std::bitset<kImageSize> received_;
  std::size_t programmedReceived_ = 0;
};

}  // namespace px3

// Arbitrary bytes as an EEPROM image (as a file or the radio may hand one
// over), decoded and then encoded again. Whatever they are: no crash, and
//  - the bits no area owns keep the image's values: a bit that the encoder
//    leaves as it finds it (it differs between an encoding over all zeros
//    and one over all ones) is the image's own bit after the round trip;
//  - a second round trip changes nothing: decoding what was encoded and
//    encoding it again gives the same image. The one exception is the
//    display's start cells (0x013-0x017): an image whose symbols overlap
//    decodes to a layout the start cells cannot describe (a symbol cut in
//    two, an absent one read back in cell 16), so each trip may move a
//    start cell again; they are left out of this check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/codec_display.h"
#include "image/codec.h"

namespace px3::fuzz {

// The image of the input: its first 510 bytes, repeated when shorter.
inline EepromImage ImageOf(const std::uint8_t* data, std::size_t size) {
  EepromImage image{};
  for (std::size_t i = 0; i < kImageSize && size > 0; ++i) image[i] = data[i % size];
  return image;
}

inline constexpr std::size_t kDisplayStartBytes = 5;

inline EepromImage RoundTrip(const EepromImage& image) {
  RadioConfig config;
  DecodeImage(image, config);
  EepromImage encoded = image;
  EncodeImage(config, encoded);
  return encoded;
}

// The index of the first byte where an invariant fails, or -1.
inline int FirstCodecFault(const std::uint8_t* data, std::size_t size) {
  const EepromImage image = ImageOf(data, size);
  RadioConfig config;
  DecodeImage(image, config);

  EepromImage encoded = image;
  EncodeImage(config, encoded);
  EepromImage overZeros{};
  EncodeImage(config, overZeros);
  EepromImage overOnes;
  overOnes.fill(0xFF);
  EncodeImage(config, overOnes);
  for (std::size_t i = 0; i < kImageSize; ++i) {
    const std::uint8_t untouched = static_cast<std::uint8_t>(overZeros[i] ^ overOnes[i]);
    if ((encoded[i] & untouched) != (image[i] & untouched)) return static_cast<int>(i);
  }

  const EepromImage second = RoundTrip(encoded);
  for (std::size_t i = 0; i < kImageSize; ++i) {
    const bool startCell = i >= kDisplayStartIndex && i < kDisplayStartIndex + kDisplayStartBytes;
    if (!startCell && second[i] != encoded[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (px3::fuzz::FirstCodecFault(data, size) >= 0) std::abort();
  return 0;
}

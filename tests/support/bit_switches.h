#pragma once
// The one-bit switches of an area, each with its byte and bit in the image,
// and the two checks every such table gets: each switch is read from its own
// bit (inverted or not) whatever the other bits hold, and writing it changes
// that bit and nothing else that is looked at.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "image/codec.h"
#include "image/eeprom_image.h"
#include "image/radio_config.h"
#include "test_images.h"

namespace px3::testing {

template <class Area>
struct BitSwitch {
  std::string name;
  std::size_t index;
  int bit;
  bool inverted;
  std::function<bool&(Area&)> field;
};

inline bool Bit(const EepromImage& image, std::size_t index, int bit) {
  return (image[index] >> bit) & 1;
}

// `area` picks the area's record out of a configuration.
template <class Area>
void ExpectSwitchesRead(const std::vector<BitSwitch<Area>>& switches,
                        const std::function<Area&(RadioConfig&)>& area) {
  for (const BitSwitch<Area>& s : switches) {
    for (const std::uint8_t background : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
      // The switch's bit set against all the other bits at the background value.
      EepromImage image = Filled(background);
      image[s.index] = static_cast<std::uint8_t>(background | (1u << s.bit));
      RadioConfig config;
      DecodeImage(image, config);
      EXPECT_EQ(s.field(area(config)), !s.inverted) << s.name;

      image[s.index] = static_cast<std::uint8_t>(background & ~(1u << s.bit));
      DecodeImage(image, config);
      EXPECT_EQ(s.field(area(config)), s.inverted) << s.name;
    }
  }
}

// `encode` writes the configuration over a decoded random image (of
// `seed`); the bytes `looked` accepts must change only in the switch's bit.
template <class Area>
void ExpectSwitchesWriteOnlyTheirBit(const std::vector<BitSwitch<Area>>& switches,
                                     const std::function<Area&(RadioConfig&)>& area,
                                     const std::function<void(const RadioConfig&, EepromImage&)>& encode,
                                     unsigned seed, const std::function<bool(std::size_t)>& looked) {
  for (const BitSwitch<Area>& s : switches) {
    for (const bool value : {false, true}) {
      const EepromImage before = RandomImage(seed);
      RadioConfig config;
      DecodeImage(before, config);
      s.field(area(config)) = value;
      EepromImage image = before;
      encode(config, image);
      EXPECT_EQ(Bit(image, s.index, s.bit), value != s.inverted) << s.name;
      for (std::size_t i = 0; i < kImageSize; ++i) {
        if (!looked(i)) continue;
        const int changed = image[i] ^ before[i];
        EXPECT_EQ(changed, i == s.index ? changed & (1 << s.bit) : 0) << s.name << " at " << i;
      }
    }
  }
}

}  // namespace px3::testing

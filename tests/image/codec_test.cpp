/*
 * Checks that DecodeImage and EncodeImage agree on where each setting lies in the EEPROM image.
 * Tests either decode a filled or seeded image and look at the RadioConfig fields, or encode a
 * config over an existing image and look at the bytes. Encoding works in place, so the prior
 * content of the target image matters: bits outside the encoded settings must survive it. The
 * channel digit test needs no image and works on a ChannelPlan directly.
 */
#include "image/codec.h"

#include <gtest/gtest.h>

#include "test_images.h"

#include <random>

#include "image/codec_derived.h"

namespace px3 {
namespace {

using testing::Filled;
using testing::RandomImage;

// Bits that no step reads or writes, whatever areas exist.
struct UntouchedBits {
  std::size_t index;
  std::uint8_t mask;
};
// A mask of 0xFF claims the whole byte; a smaller mask claims just those bits, because the rest of
// the byte may be written. The 0x10 loop covers one bit in each of the 18 bytes from 0x137 to
// 0x148.
std::vector<UntouchedBits> Untouched() {
  std::vector<UntouchedBits> bits;
  for (std::size_t i = 0x000; i <= 0x007; ++i) bits.push_back({i, 0xFF});
  for (std::size_t i = 0x010; i <= 0x012; ++i) bits.push_back({i, 0xFF});
  bits.push_back({0x01D, 0x08});
  bits.push_back({0x01E, 0xF8});
  bits.push_back({0x084, 0xF0});
  bits.push_back({0x134, 0x04});
  for (std::size_t i = 0x137; i <= 0x148; ++i) bits.push_back({i, 0x10});
  bits.push_back({0x1FD, 0xFF});
  return bits;
}

TEST(Codec, AllFFImageDecodes) {
  RadioConfig config;
  // The band is set beforehand because type 255 is unknown and decoding must then leave these
  // values as they were.
  config.typeAndCode.radioType = kZA160;
  config.typeAndCode.bandLowMHz = 136;
  config.typeAndCode.bandHighText = "220";
  DecodeImage(Filled(0xFF), config);

  EXPECT_EQ(config.typeAndCode.radioType, 255);
  EXPECT_EQ(config.typeAndCode.accessCode, std::string(8, '\xFF'));
  EXPECT_EQ(config.typeAndCode.bandLowMHz, 136) << "an unknown type keeps the band";
  EXPECT_EQ(config.typeAndCode.bandHighText, "220");
  EXPECT_EQ(config.channelPlan.channelDigits, 0);
  EXPECT_FALSE(config.selcall.fleetsInNetwork);
}

// The target comes from a different seed than the decoded image. A stray copy of an unowned bit
// from the source would therefore show up as a change.
TEST(Codec, EncodingNeverChangesBitsNoStepOwns) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    RadioConfig config;
    DecodeImage(RandomImage(seed), config);
    const EepromImage before = RandomImage(seed + 1000);
    EepromImage image = before;
    EncodeImage(config, image);
    for (const UntouchedBits& bits : Untouched())
      ASSERT_EQ(image[bits.index] & bits.mask, before[bits.index] & bits.mask)
          << "index " << bits.index << " seed " << seed;
  }
}

// Random type bytes are mostly above 3, so this also covers unknown types, which must come back
// unaltered.
TEST(Codec, DecodeThenEncodeKeepsTypeAndCode) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    const EepromImage original = RandomImage(seed);
    RadioConfig config;
    DecodeImage(original, config);
    EepromImage image = original;
    EncodeImage(config, image);
    for (std::size_t i = 0x008; i <= 0x00F; ++i) ASSERT_EQ(image[i], original[i]) << i;
    ASSERT_EQ(image[0x136], original[0x136]);
  }
}

TEST(Codec, EncodeWritesTypeAndAccessCode) {
  RadioConfig config;
  config.typeAndCode.radioType = kRI450;
  config.typeAndCode.accessCode = "12AB56x8";  // letters come back as they are
  EepromImage image = Filled(0);
  EncodeImage(config, image);
  EXPECT_EQ(image[0x136], 3);
  EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "12AB56x8");

  RadioConfig again;
  DecodeImage(image, again);
  EXPECT_EQ(again.typeAndCode.accessCode, "12AB56x8");
  // The upper band limit follows from type byte 3, as the fresh config held no band to keep.
  EXPECT_EQ(again.typeAndCode.bandHighMHz, 512);
}

TEST(Codec, ShortAccessCodeLeavesTheRemainingBytes) {
  RadioConfig config;
  config.typeAndCode.accessCode = "123";
  // 0x55 is the letter U in ASCII, which makes the bytes past the three given characters visible
  // in the result.
  EepromImage image = Filled(0x55);
  EncodeImage(config, image);
  EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 16), "123UUUUU");
}

TEST(Codec, TransferAndFleetFlagsFollowTheSequenceBytes) {
  struct Case {
    std::uint8_t b60, b61, b62, b63;
    bool transfer, fleets;
  };
  const Case cases[] = {
      {0x00, 0xFF, 0xFF, 0xFF, false, false},
      {0x10, 0x0F, 0xFF, 0xFF, true, false},  // a standard but no tone
      {0x01, 0xF3, 0xFF, 0xFF, true, true},
      {0x00, 0xFF, 0xFF, 0xFE, false, true},
  };
  for (const Case& c : cases) {
    EepromImage image = Filled(0);
    image[0x060] = c.b60;
    image[0x061] = c.b61;
    image[0x062] = c.b62;
    image[0x063] = c.b63;
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.selcall.transferAllowed, c.transfer) << int(c.b60);
    EXPECT_EQ(config.selcall.fleetsInNetwork, c.fleets) << int(c.b61) << " " << int(c.b63);

    EncodeImage(config, image);
    // Without fleets the byte is reset to 0xFF. In the second case 0x0F goes in and 0xFF comes
    // out, while 0xF3 in the third case is kept.
    EXPECT_EQ(image[0x061], c.fleets ? c.b61 : 0xFF);
  }
}

TEST(Codec, AbbreviatedNumbersCopyTheCountBytesAndTheNinthWritesThem) {
  EepromImage image = Filled(0);
  image[0x019] = 3;
  image[0x01A] = 1;
  RadioConfig config;
  DecodeImage(image, config);
  for (const AbbreviatedNumber& n : config.selcall.abbreviatedNumbers) {
    EXPECT_EQ(n.callVariableCount, 3);
    EXPECT_EQ(n.relayVariableCount, 1);
  }
  // This 9 must be ignored, since encoding takes both counts from index 8, the ninth number.
  config.selcall.abbreviatedNumbers[0].callVariableCount = 9;
  config.selcall.abbreviatedNumbers[8].callVariableCount = 2;
  config.selcall.abbreviatedNumbers[8].relayVariableCount = 4;
  EncodeImage(config, image);
  EXPECT_EQ(image[0x019], 2);
  EXPECT_EQ(image[0x01A], 4);
}

TEST(Codec, ChannelDigitsFromTheHighestPresentChannel) {
  struct Case {
    std::vector<int> present;
    std::uint8_t digits;
  };
  // The digits are those of the highest channel number, not of the count: 18 alone gives 2, while
  // 3 and 9 together give 1.
  const Case cases[] = {{{}, 0}, {{1}, 1}, {{3, 9}, 1}, {{3, 10}, 2}, {{18}, 2}};
  for (const Case& c : cases) {
    ChannelPlan plan;
    for (int n : c.present) plan.channels[n - 1].present = true;
    EXPECT_EQ(ChannelDigitsFor(HighestPresentChannel(plan)), c.digits) << c.present.size();
  }
}

TEST(Codec, DecodeAcceptsEveryByteValueAtTheTypeIndex) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int type = 0; type < 256; ++type) {
    EepromImage image = Filled(0);
    image[0x136] = static_cast<std::uint8_t>(type);
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.typeAndCode.radioType, type);
    EXPECT_EQ(config.typeAndCode.frequencyStepA != 0, type <= 3) << type;
  }
}

}  // namespace
}  // namespace px3

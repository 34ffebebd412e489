/*
 * Checks how selective-call options are packed into an EEPROM image and read back. Table-driven
 * checks cover the one-bit options, and separate cases cover the two-bit suite, the group tone
 * nibble, the whole-byte values and the six-byte abbreviated numbers. Many of these bits sit in
 * bytes shared with the functionalities or the tone sequences, so some tests run only the option
 * encoding steps, to see which bits those steps change, and others run the full EncodeImage, where
 * the areas meet.
 */
#include "image/codec_selcall_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image/codec.h"
#include "bit_switches.h"
#include "test_images.h"

namespace px3 {
namespace {

using testing::Bit;
using testing::Filled;
using testing::RandomImage;

// Every one-bit option with its place in the image.
using Switch = testing::BitSwitch<SelectiveCallOptions>;

// The label comes from the field name, and the lambda hands back a reference, so one entry serves
// both reading and writing.
#define PX3_OPTION(index, bit, inverted, name) \
  Switch{#name, index, bit, inverted, [](SelectiveCallOptions& o) -> bool& { return o.name; }}

// Returned by value and built on each call, since the fleet and call memory entries are appended
// in loops after the fixed ones.
std::vector<Switch> Switches() {
  std::vector<Switch> switches = {
      PX3_OPTION(0x021, 6, true, selectiveCallsPresent),
      PX3_OPTION(0x01C, 6, false, decodeTelephoneMode),
      PX3_OPTION(0x01C, 7, false, decodeIdentityOnly),
      PX3_OPTION(0x01D, 0, false, decodeDuringCom),
      PX3_OPTION(0x01D, 1, false, groupCall),
      PX3_OPTION(0x01D, 6, false, generalCall),
      PX3_OPTION(0x01F, 3, false, telephoneModeCall),
      PX3_OPTION(0x01D, 4, false, pttSuiteOutOfCom),
      PX3_OPTION(0x01D, 5, false, pttSuiteInCom),
      PX3_OPTION(0x01F, 5, false, fleetCall),
  };
  // Fleets 0-7 fill 0x020 from the top bit down, and fleets 8 and 9 go on in bits 7 and 6 of
  // 0x01F. Fleet 3, for instance, is bit 4 of 0x020, and fleet 9 is bit 6 of 0x01F. The lambda
  // captures n by value because it is called after the loop has ended.
  for (std::size_t n = 0; n < 10; ++n) {
    const std::size_t index = n < 8 ? 0x020 : 0x01F;
    const int bit = n < 8 ? 7 - static_cast<int>(n) : n == 8 ? 7 : 6;
    switches.push_back({"fleet " + std::to_string(n), index, bit, false,
                        [n](SelectiveCallOptions& o) -> bool& { return o.fleetMembership[n]; }});
  }
  // Call memories run the other way from the fleets: memory 1 is bit 0 of 0x072 and memory 8 is
  // bit 7.
  for (std::size_t k = 0; k < 8; ++k)
    switches.push_back({"call memory " + std::to_string(k + 1), 0x072, static_cast<int>(k), false,
                        [k](SelectiveCallOptions& o) -> bool& { return o.callMemory[k]; }});
  return switches;
}

// The bits of each byte that the options own (0x01E bit 1 only when the
// end-of-COM suite is not 0).
struct OwnedBits {
  std::size_t index;
  std::uint8_t mask;
};
// Each mask joins the bits of the tables and cases in these tests: 0xE8 for 0x01F is bit 3
// (telephoneModeCall), 5 (fleetCall), and 6 and 7 (fleets 9 and 8).
std::vector<OwnedBits> Owned() {
  std::vector<OwnedBits> owned = {{0x01C, 0xC0}, {0x01D, 0x73}, {0x01E, 0x03}, {0x01F, 0xE8},
                                  {0x020, 0xFF}, {0x021, 0x40}, {0x072, 0xFF}, {0x084, 0x0F},
                                  {0x08D, 0xFF}, {0x0DA, 0xFF}, {0x0DB, 0xFF}, {0x0FC, 0xFF}};
  // These are 54 bytes, nine abbreviated number records of six bytes each.
  for (std::size_t i = 0x0FE; i <= 0x133; ++i) owned.push_back({i, 0xFF});
  return owned;
}

// The option steps alone, in their codec order.
void EncodeOptions(const RadioConfig& config, EepromImage& image) {
  // Leaves out the steps of the other areas, so any bit that changes in the image was changed by
  // an option step.
  EncodeSelectiveCallBits(config, image);
  EncodeGroupToneAndTempo(config, image);
  EncodeRingDurations(config, image);
  EncodeTransferChannel(config, image);
  EncodeAbbreviatedNumbers(config, image);
}

TEST(SelectiveCallOptionCodec, EachSwitchReadsAndWritesOnlyItsOwnBit) {
  const std::function<SelectiveCallOptions&(RadioConfig&)> options =
      [](RadioConfig& c) -> SelectiveCallOptions& { return c.selcall; };
  testing::ExpectSwitchesRead(Switches(), options);
  // The predicate accepts every index because EncodeOptions runs no other area's steps; the
  // functionality test has to limit it, since that one encodes with EncodeImage.
  testing::ExpectSwitchesWriteOnlyTheirBit(Switches(), options, EncodeOptions, 11,
                                           [](std::size_t) { return true; });
}

// Bit 0 clear means suite 0 whatever bit 1 holds; with bit 0 set, bit 1 chooses suite 1 or 2.
// Writing suite 0 clears bit 0 and keeps bit 1, so an image with 0b10 is not altered by a load and
// save.
TEST(SelectiveCallOptionCodec, EndOfComSuiteFromBitsZeroAndOne) {
  struct Case {
    std::uint8_t bits;  // of 0x01E
    std::uint8_t suite;
  };
  for (const Case c : {Case{0b00, 0}, Case{0b10, 0}, Case{0b01, 1}, Case{0b11, 2}}) {
    EepromImage image = Filled(0xF8);
    image[0x01E] = static_cast<std::uint8_t>(0xF8 | c.bits);
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.selcall.endOfComSuite, c.suite) << int(c.bits);
  }

  struct EncodeCase {
    std::uint8_t suite;
    std::uint8_t before, after;  // bits 0 and 1 of 0x01E
  };
  const EncodeCase cases[] = {
      {0, 0b10, 0b10}, {0, 0b11, 0b10}, {0, 0b00, 0b00},  // bit 1 is left as it was
      {1, 0b10, 0b01}, {1, 0b00, 0b01}, {2, 0b00, 0b11}, {2, 0b01, 0b11},
  };
  for (const EncodeCase& c : cases) {
    RadioConfig config;
    config.selcall.endOfComSuite = c.suite;
    EepromImage image = Filled(0);
    // 0xA8 mixes ones and zeros in bits 3-7, so both a stray set and a stray clear would show. Bit
    // 2 is in neither check below, because optionKeyInCom owns it and EncodeImage writes it too.
    image[0x01E] = static_cast<std::uint8_t>(0xA8 | c.before);
    EncodeImage(config, image);
    EXPECT_EQ(image[0x01E] & 0x03, c.after) << int(c.suite) << " " << int(c.before);
    EXPECT_EQ(image[0x01E] & 0xF8, 0xA8) << "bits 3-7 are not touched";
  }
}

// Pins down the direction of the bits: if they were read from the bottom up, 0x80 would give fleet
// 7. The ones in 0x01F catch fleets 8 and 9 being read from the wrong bits.
TEST(SelectiveCallOptionCodec, OnlyFleetZeroFromByte20Bit7) {
  EepromImage image = Filled(0);
  image[0x020] = 0x80;
  image[0x01F] = 0x3F;  // bits 6 and 7 clear
  RadioConfig config;
  DecodeImage(image, config);
  for (int n = 0; n < kFleetCount; ++n)
    EXPECT_EQ(config.selcall.fleetMembership[static_cast<std::size_t>(n)], n == 0) << n;
}

// The group tone is the low nibble of 0x084 as a hex character: 0x5C reads as 'C', and writing '7'
// over 0xA0 gives 0xA7.
TEST(SelectiveCallOptionCodec, WholeBytesAndTheGroupToneNibble) {
  EepromImage image = Filled(0);
  image[0x084] = 0x5C;
  image[0x08D] = 250;
  image[0x0DA] = 30;
  image[0x0DB] = 255;
  image[0x0FC] = 17;
  RadioConfig config;
  DecodeImage(image, config);
  const SelectiveCallOptions& o = config.selcall;
  EXPECT_EQ(o.groupTone, 'C');
  EXPECT_EQ(o.emissionCallTempo, 250);
  EXPECT_EQ(o.individualRingDuration, 30);
  EXPECT_EQ(o.collectiveRingDuration, 255);
  EXPECT_EQ(o.transferChannel, 17);

  config.selcall.groupTone = '7';
  EepromImage written = Filled(0xA0);
  EncodeImage(config, written);
  EXPECT_EQ(written[0x084], 0xA7) << "the high nibble is not the group tone's";
  EXPECT_EQ(written[0x08D], 250);
  EXPECT_EQ(written[0x0DA], 30);
  EXPECT_EQ(written[0x0DB], 255);
  EXPECT_EQ(written[0x0FC], 17);
}

// Byte 0 is the channel, and the ten nibbles after it are five relay digits and then five call
// digits, high nibble first. Byte 3 is split between the two: in 0x5A the 5 ends the relay text
// and the A starts the call text. F is a blank that stays in the text but is not counted, wherever
// it stands, so "F5F7F" has two digits. In these cases a number is not defined when its channel is
// 0 or it has no call digit.
TEST(SelectiveCallOptionCodec, AbbreviatedNumberRecords) {
  struct Case {
    std::uint8_t record[6];
    const char* relay;
    const char* call;
    std::uint8_t relayCount, callCount;
    bool defined;
  };
  const Case cases[] = {
      {{5, 0x12, 0x34, 0x5A, 0xBC, 0xDE}, "12345", "ABCDE", 5, 5, true},
      {{5, 0xF5, 0xF7, 0xFF, 0xFF, 0xF1}, "F5F7F", "FFFF1", 2, 1, true},
      {{5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "FFFFF", "FFFFF", 0, 0, false},  // channel only
      {{0, 0x12, 0xFF, 0xF3, 0xFF, 0xFF}, "12FFF", "3FFFF", 2, 1, false},  // channel 0
      {{9, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}, "12FFF", "FFFFF", 2, 0, false},  // no call digits
  };
  for (int n = 1; n <= kAbbreviatedNumberCount; n += 4) {
    for (const Case& c : cases) {
      EepromImage image = Filled(0xFF);
      // Numbers count from 1 and array places from 0: number 5 starts at 0x0FE + 24 = 0x116 and is
      // abbreviatedNumbers[4].
      const std::size_t at = 0x0FE + 6 * static_cast<std::size_t>(n - 1);
      std::copy(std::begin(c.record), std::end(c.record), image.begin() + at);
      // The variable digit counts come from two bytes outside the records: 0x019 for the call and
      // 0x01A for the relay. They differ here so that a swap would show.
      image[0x019] = 3;
      image[0x01A] = 2;
      RadioConfig config;
      DecodeImage(image, config);
      const AbbreviatedNumber& number = config.selcall.abbreviatedNumbers[n - 1];
      EXPECT_EQ(number.channel, c.record[0]);
      EXPECT_EQ(number.relayDigits, c.relay) << n;
      EXPECT_EQ(number.callDigits, c.call) << n;
      EXPECT_EQ(number.relayDigitCount, c.relayCount) << c.relay;
      EXPECT_EQ(number.callDigitCount, c.callCount) << c.call;
      EXPECT_EQ(number.defined, c.defined) << c.relay << " " << c.call;
      EXPECT_EQ(number.relayVariableCount, 2);
      EXPECT_EQ(number.callVariableCount, 3);

      // The zero background makes the encoder write each F nibble itself, and records that are not
      // defined must still come back byte for byte.
      EepromImage written = Filled(0);
      EncodeImage(config, written);
      for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(written[at + i], c.record[i]) << c.relay;
    }
  }
}

// Blank digits must be stored as F nibbles; left at 0 they would read back as the digit 0.
TEST(SelectiveCallOptionCodec, StartUpNumbersStoreNoDigits) {
  RadioConfig config;  // channel 0 and five blanks in both texts
  EepromImage image = Filled(0);
  EncodeImage(config, image);
  for (std::size_t i = 0x0FE; i <= 0x133; i += 6) {
    EXPECT_EQ(image[i], 0);
    for (std::size_t b = 1; b < 6; ++b) EXPECT_EQ(image[i + b], 0xFF) << i + b;
  }
}

TEST(SelectiveCallOptionCodec, RandomImagesComeBackAndForeignBitsStay) {
  const std::vector<OwnedBits> owned = Owned();
  std::vector<std::uint8_t> mask(kImageSize, 0);
  // Indexes without an entry keep mask 0, so the comparison at the end covers the whole byte
  // there.
  for (const OwnedBits& o : owned) mask[o.index] = o.mask;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const EepromImage original = RandomImage(seed);
    RadioConfig config;
    DecodeImage(original, config);

    // Whole bytes are compared, including the bits of other areas, because the full encode has to
    // restore those as well.
    EepromImage same = original;
    EncodeImage(config, same);
    for (const OwnedBits& o : owned)
      ASSERT_EQ(same[o.index], original[o.index]) << o.index << " seed " << seed;

    // Onto another image, the option steps change none of the bits they do not own.
    const EepromImage other = RandomImage(seed + 700);
    EepromImage image = other;
    EncodeOptions(config, image);
    for (std::size_t i = 0; i < kImageSize; ++i)
      ASSERT_EQ(image[i] & ~mask[i], other[i] & ~mask[i]) << i << " seed " << seed;
  }
}

// 0x061 is the first byte of regular sequence 8 (0x022 + 9 * 7) and is not among the bytes in
// Owned(), so this needs the full EncodeImage and not just the option steps. Without fleets, 0xFF
// takes the place of the sequence's standard and first tone.
TEST(SelectiveCallOptionCodec, NoFleetsWritesFFIntoTheFleetSequence) {
  RadioConfig config;
  config.selcall.fleetsInNetwork = false;
  EepromImage image = Filled(0x12);
  EncodeImage(config, image);
  EXPECT_EQ(image[0x061], 0xFF);
  // With fleets the byte holds the fleet sequence's standard and first tone.
  config.selcall.fleetsInNetwork = true;
  config.toneSequences.sequences[7].standard = 1;
  config.toneSequences.sequences[7].tones = "2FFFF";
  image = Filled(0x12);
  EncodeImage(config, image);
  EXPECT_EQ(image[0x061], 0x12);
}

// 0x060 is also the ninth byte of regular sequence 7. Of the two values tried, 0x10 is one of that
// byte's five tone flags and 0x20 lies outside them; either one makes transferAllowed true.
TEST(SelectiveCallOptionCodec, TransferAllowedFollowsTheTransferFlagByte) {
  for (const std::uint8_t flags : {std::uint8_t{0}, std::uint8_t{0x10}, std::uint8_t{0x20}}) {
    EepromImage image = Filled(0);
    image[0x060] = flags;
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.selcall.transferAllowed, flags != 0) << int(flags);
  }
}

}  // namespace
}  // namespace px3

/*
 * Checks how the functionality fields of a RadioConfig travel to and from the bits of an EEPROM
 * image. One table of one-bit switches drives generic read and write checks, while fields packed
 * into two bits, spread over two bytes or filling a whole byte have cases of their own. Several of
 * those fields share bytes with each other and with the selective-call options, so encoding has to
 * merge into an existing image and not overwrite it. The last tests run random images and edited
 * values through decode and encode to show that the pieces agree.
 */
#include "image/codec_functionalities.h"

#include <gtest/gtest.h>

#include "bit_switches.h"
#include "test_images.h"

#include <functional>
#include <random>

#include "image/codec.h"

namespace px3 {
namespace {

using testing::Bit;
using testing::Filled;
using testing::RandomImage;

// Every one-bit switch with its place in the image.
using Switch = testing::BitSwitch<Functionalities>;

// Builds one table entry: the field name doubles as the label, and the captureless lambda returns
// a reference, so the same entry can both read and set the field. With inverted true, a set field
// is stored as a clear bit: ramSave true means bit 2 of 0x01C is 0.
#define PX3_SWITCH(index, bit, inverted, name) \
  Switch{#name, index, bit, inverted, [](Functionalities& f) -> bool& { return f.name; }}

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for the rest of the run.
const std::vector<Switch>& Switches() {
  static const std::vector<Switch> switches = {
      PX3_SWITCH(0x134, 7, false, scanningEnabled),
      PX3_SWITCH(0x01C, 2, true, ramSave),
      PX3_SWITCH(0x01C, 4, false, carrierOverride),
      PX3_SWITCH(0x01D, 7, false, beepDuringSequences),
      PX3_SWITCH(0x01F, 0, false, comByOc),
      PX3_SWITCH(0x01F, 2, false, endComByHpKey),
      PX3_SWITCH(0x01F, 4, false, openNumbering),
      PX3_SWITCH(0x021, 4, false, comAfterRinging),
      PX3_SWITCH(0x021, 7, true, rogerBip),
      PX3_SWITCH(0x01E, 2, false, optionKeyInCom),
      PX3_SWITCH(0x134, 0, false, dualWatchScan),
      PX3_SWITCH(0x134, 1, false, dualWatchPause),
      PX3_SWITCH(0x134, 4, false, presentAtPowerOn),
      PX3_SWITCH(0x134, 6, true, scanResumeAfterCom),
      PX3_SWITCH(0x134, 5, false, scanStopByPtt),
      PX3_SWITCH(0x134, 3, false, scanTypeSelectiveCall),
      PX3_SWITCH(0x01F, 1, true, pttInStandby),
      PX3_SWITCH(0x021, 2, false, endComBySequence),
      PX3_SWITCH(0x021, 5, true, comAfterIndividualCall),
      PX3_SWITCH(0x01C, 5, false, callBack),
      PX3_SWITCH(0x01D, 2, false, decodingRequiredForCom),
  };
  return switches;
}

// The bits of each byte that the functionalities own.
struct OwnedBits {
  std::size_t index;
  std::uint8_t mask;
};
// The masks add up the switch bits and the packed fields. For 0x01C, 0x3F is bits 0-1
// (rearRemoteControl), 2 (ramSave), 3 (half of onOffMode), 4 and 5. In 0x021 bit 6 is left out
// because it belongs to selectiveCallsPresent, and in 0x134 bit 2 is left out because no field
// here uses it. A new field needs its bit added here as well as in its own test.
constexpr OwnedBits kOwned[] = {{0x01C, 0x3F}, {0x01D, 0x84}, {0x01E, 0x04}, {0x01F, 0x17},
                                {0x021, 0xBF}, {0x0D9, 0xFF}, {0x0DC, 0xFF}, {0x134, 0xFB},
                                {0x135, 0xFF}};

// Narrows a whole config to the part under test, so the shared switch helpers can work on it.
Functionalities& FunctionalitiesOf(RadioConfig& c) { return c.functionalities; }

TEST(FunctionalityCodec, EachSwitchReadsItsOwnBitInvertedOrNot) {
  testing::ExpectSwitchesRead<Functionalities>(Switches(), FunctionalitiesOf);
}

TEST(FunctionalityCodec, EachSwitchWritesOnlyItsOwnBit) {
  // Answers per byte, not per bit: 0x01E counts as owned although only its bit 2 belongs to this
  // area. The test encodes with EncodeImage, which also writes fields of other areas.
  const auto owned = [](std::size_t i) {
    for (const OwnedBits& o : kOwned)
      if (o.index == i) return true;
    return false;
  };
  testing::ExpectSwitchesWriteOnlyTheirBit<Functionalities>(Switches(), FunctionalitiesOf,
                                                            EncodeImage, 7, owned);
}

// With bit 0 clear the value is 1 whatever bit 1 holds; with bit 0 set, bit 1 chooses between 2
// and 3. Four bit patterns therefore give three values, and the write side has to cope with that
// loss.
TEST(FunctionalityCodec, RearRemoteControlFromBitsZeroAndOne) {
  struct Case {
    std::uint8_t bits;  // of 0x01C
    std::uint8_t value;
  };
  for (const Case c : {Case{0b00, 1}, Case{0b10, 1}, Case{0b01, 2}, Case{0b11, 3}}) {
    // 0xFC leaves bits 0 and 1 clear, so the OR below sets exactly the pattern under test: 0xFC |
    // 0b10 is 0xFE, which must read as 1.
    EepromImage image = Filled(0xFC);
    image[0x01C] = static_cast<std::uint8_t>(0xFC | c.bits);
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.functionalities.rearRemoteControl, c.value) << int(c.bits);
  }
}

// Value 1 clears bit 0 and does not touch bit 1, so an image that held 0b10 gets 0b10 back after a
// load and save. Value 2 writes 0b01, and 3 or an unlisted value writes 0b11.
TEST(FunctionalityCodec, RearRemoteControlWrites) {
  struct Case {
    std::uint8_t value;
    std::uint8_t before, after;  // bits 0 and 1 of 0x01C
  };
  const Case cases[] = {
      {1, 0b11, 0b10}, {1, 0b00, 0b00},  // bit 1 is left as it was
      {2, 0b10, 0b01}, {2, 0b00, 0b01}, {3, 0b00, 0b11}, {3, 0b01, 0b11},
      {0, 0b00, 0b11}, {9, 0b10, 0b11},  // values off the list give "horn"
  };
  for (const Case& c : cases) {
    RadioConfig config;
    config.functionalities.ramSave = true;  // bit 2 clear
    config.functionalities.rearRemoteControl = c.value;
    EepromImage image = Filled(0);
    image[0x01C] = c.before;
    EncodeImage(config, image);
    // Masked to two bits because the same encode also writes the byte's other fields, such as bit
    // 3 for onOffMode.
    EXPECT_EQ(image[0x01C] & 0x03, c.after) << int(c.value) << " " << int(c.before);
  }
}

// Bit 3 of 0x021 decides first: set means mode 1, and bit 3 of 0x01C is ignored. When it is clear,
// the 0x01C bit separates mode 2 (set) from mode 3 (clear). Mode 0 is written like mode 3, with
// both bits clear.
TEST(FunctionalityCodec, OnOffModeSpansTwoBytes) {
  struct Case {
    bool bit21, bit1C;  // bit 3 of 0x021 and of 0x01C
    std::uint8_t mode;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 2},
                       Case{false, false, 3}}) {
    EepromImage image = Filled(0);
    image[0x021] = c.bit21 ? 0x08 : 0x00;
    image[0x01C] = c.bit1C ? 0x08 : 0x00;
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.functionalities.onOffMode, c.mode) << c.bit21 << c.bit1C;
  }

  struct EncodeCase {
    std::uint8_t mode;
    bool bit1CBefore;
    bool bit21After, bit1CAfter;
  };
  const EncodeCase cases[] = {
      {1, true, true, true},    {1, false, true, false},  // 0x01C left as it was
      {2, false, false, true},  {2, true, false, true},
      {3, true, false, false},  {0, true, false, false},
  };
  for (const EncodeCase& c : cases) {
    RadioConfig config;
    config.functionalities.onOffMode = c.mode;
    EepromImage image = Filled(0);
    image[0x01C] = c.bit1CBefore ? 0x08 : 0x00;
    EncodeImage(config, image);
    EXPECT_EQ(Bit(image, 0x021, 3), c.bit21After) << int(c.mode);
    EXPECT_EQ(Bit(image, 0x01C, 3), c.bit1CAfter) << int(c.mode) << c.bit1CBefore;
  }
}

// Before the encode this image would read as mode 2, since only the 0x01C bit is set. Writing mode
// 1 sets bit 3 of 0x021 and leaves the old bit standing, so the decoder must test 0x021 first or
// the mode would come back as 2.
TEST(FunctionalityCodec, ModeOneWithBit3Of01CSetStaysModeOne) {
  EepromImage image = Filled(0);
  image[0x01C] = 0x08;
  RadioConfig config;
  config.functionalities.onOffMode = 1;
  EncodeImage(config, image);
  EXPECT_EQ(image[0x01C] & 0x08, 0x08);
  RadioConfig again;
  DecodeImage(image, again);
  EXPECT_EQ(again.functionalities.onOffMode, 1);
}

// Bit 1 set means 3 whatever bit 0 holds; otherwise bit 0 chooses between 1 and 2. Writing 3
// therefore sets bit 1 and keeps bit 0, which lets both 0b10 and 0b11 survive a load and save.
TEST(FunctionalityCodec, AfControlFromBitsZeroAndOne) {
  struct Case {
    std::uint8_t bits;  // of 0x021
    std::uint8_t value;
  };
  for (const Case c : {Case{0b00, 1}, Case{0b01, 2}, Case{0b10, 3}, Case{0b11, 3}}) {
    EepromImage image = Filled(0);
    image[0x021] = c.bits;
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.functionalities.afControl, c.value) << int(c.bits);
  }

  struct EncodeCase {
    std::uint8_t value;
    std::uint8_t before, after;  // bits 0 and 1 of 0x021
  };
  const EncodeCase cases[] = {
      {3, 0b01, 0b11}, {3, 0b00, 0b10},  // bit 0 is left as it was
      {1, 0b11, 0b00}, {2, 0b10, 0b01}, {2, 0b00, 0b01},
      {0, 0b00, 0b01},  // any value but 1 and 3 sets bit 0
  };
  for (const EncodeCase& c : cases) {
    RadioConfig config;
    config.functionalities.afControl = c.value;
    EepromImage image = Filled(0);
    image[0x021] = c.before;
    EncodeImage(config, image);
    EXPECT_EQ(image[0x021] & 0x03, c.after) << int(c.value) << " " << int(c.before);
  }
}

TEST(FunctionalityCodec, WholeBytesGoThroughUnchanged) {
  for (const std::uint8_t v : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{18},
                               std::uint8_t{75}, std::uint8_t{255}}) {
    EepromImage image = Filled(0);
    image[0x0D9] = v;
    // The XOR constants give the three bytes different values in each pass, so mixed-up indexes
    // would show. For v = 18 (0x12) they are 0x12, 0x48 and 0xB7.
    image[0x0DC] = static_cast<std::uint8_t>(v ^ 0x5A);
    image[0x135] = static_cast<std::uint8_t>(v ^ 0xA5);
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(config.functionalities.preferredChannel, v);
    EXPECT_EQ(config.functionalities.antiBabbleTempo, v ^ 0x5A);
    EXPECT_EQ(config.functionalities.mdcThreshold, v ^ 0xA5);

    // None of the values used equals 0x33, so a byte that the encoder failed to write would be
    // noticed.
    EepromImage written = Filled(0x33);
    EncodeImage(config, written);
    EXPECT_EQ(written[0x0D9], image[0x0D9]);
    EXPECT_EQ(written[0x0DC], image[0x0DC]);
    EXPECT_EQ(written[0x135], image[0x135]);
  }
}

TEST(FunctionalityCodec, BitsOfOtherOwnersSurviveAndOwnBitsComeBack) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const EepromImage original = RandomImage(seed);
    RadioConfig config;
    DecodeImage(original, config);

    // Onto the image it came from: every byte of the area comes back.
    EepromImage same = original;
    // This holds only because encoding keeps the bits that decoding ignores. If 0x01C ends in
    // 0b10, rearRemoteControl decodes to 1, and the encoder must find bit 1 still set in the
    // target image.
    EncodeImage(config, same);
    for (const OwnedBits& owned : kOwned)
      ASSERT_EQ(same[owned.index], original[owned.index]) << owned.index << " seed " << seed;

    // Onto another image: the area's steps keep that image's values in the
    // bits the area does not own (the selective-call options own some).
    const EepromImage other = RandomImage(seed + 500);
    EepromImage image = other;
    // The three steps are called directly because EncodeImage would also write the selective-call
    // options, for example bits 6 and 7 of 0x01C, and change the very bits compared below.
    EncodeFunctionalityBits(config, image);
    EncodePreferredChannelAndTempo(config, image);
    EncodeScanning(config, image);
    // The complement of the mask picks the foreign bits: for 0x134 the mask 0xFB leaves bit 2 to
    // compare, and for a fully owned byte such as 0x0D9 nothing is left.
    for (const OwnedBits& owned : kOwned)
      ASSERT_EQ(image[owned.index] & ~owned.mask, other[owned.index] & ~owned.mask)
          << owned.index << " seed " << seed;
  }
}

TEST(FunctionalityCodec, EditedValuesComeBackAfterEncodeAndDecode) {
  RadioConfig config;
  Functionalities& f = config.functionalities;
  f = {};
  f.scanningEnabled = true;
  f.preferredChannel = 12;
  f.antiBabbleTempo = 255;
  f.rearRemoteControl = 2;
  f.ramSave = true;
  f.onOffMode = 3;
  f.rogerBip = true;
  f.scanResumeAfterCom = true;
  f.mdcThreshold = 60;
  f.afControl = 3;
  f.comAfterIndividualCall = true;
  f.pttInStandby = true;
  // A random background means that old bits have to be cleared as well as new ones set for the
  // values to come back.
  EepromImage image = RandomImage(3);
  EncodeImage(config, image);
  EXPECT_FALSE(Bit(image, 0x021, 7)) << "rogerBip true clears bit 7";
  EXPECT_FALSE(Bit(image, 0x134, 6)) << "scanResumeAfterCom true clears bit 6";
  EXPECT_FALSE(Bit(image, 0x01C, 2));
  EXPECT_FALSE(Bit(image, 0x01F, 1));
  EXPECT_FALSE(Bit(image, 0x021, 5));

  RadioConfig again;
  DecodeImage(image, again);
  const Functionalities& g = again.functionalities;
  EXPECT_TRUE(g.scanningEnabled);
  EXPECT_EQ(g.preferredChannel, 12);
  EXPECT_EQ(g.antiBabbleTempo, 255);
  EXPECT_EQ(g.rearRemoteControl, 2);
  EXPECT_TRUE(g.ramSave);
  EXPECT_EQ(g.onOffMode, 3);
  EXPECT_TRUE(g.rogerBip);
  EXPECT_TRUE(g.scanResumeAfterCom);
  EXPECT_EQ(g.mdcThreshold, 60);
  EXPECT_EQ(g.afControl, 3);
  EXPECT_TRUE(g.comAfterIndividualCall);
  EXPECT_TRUE(g.pttInStandby);
  // These two were left as f = {} set them, so the background's random bits must not show through.
  EXPECT_FALSE(g.carrierOverride);
  EXPECT_FALSE(g.decodingRequiredForCom);
}

}  // namespace
}  // namespace px3

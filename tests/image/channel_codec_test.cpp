/*
 * Checks how channel records are read from and written to the EEPROM image. The tests lay out a
 * channel's bytes with Put, run DecodeImage or EncodeImage over the image, and compare the outcome
 * through Fields or Get. A frequency is two big-endian words: a count of 100 kHz steps, then the
 * rest in 10 Hz units, which the record holds in 100 Hz units. That division loses a digit, so the
 * record also keeps the original word, and several tests check when that word is used and when it
 * gives way to the remainder.
 */
#include <gtest/gtest.h>

#include "test_images.h"

#include <ostream>
#include <random>
#include <vector>

#include "image/codec.h"
#include "image/codec_channels.h"

namespace px3 {
namespace {

using testing::Filled;
using testing::RandomImage;

// Channels are numbered from 1 and stored from 0. There is no range check, so n must be at least 1
// and within the plan. The result refers into config, so writing through it changes what is
// encoded next.
ChannelRecord& Channel(RadioConfig& config, int n) {
  return config.channelPlan.channels[static_cast<std::size_t>(n - 1)];
}

// The bytes of one channel: flag byte, receive and transmit CTCSS, and the
// two 4-byte frequency groups.
struct ChannelBytes {
  // The tables fill this struct by position, and the orders differ: the receive tone comes before
  // the transmit tone, but the transmit frequency before the receive one.
  std::uint8_t flags, rxTone, txTone;
  std::array<std::uint8_t, 4> tx, rx;
};

// Scatters the eleven bytes over five separate areas, each holding one kind of value for all
// channels. The rest of the image keeps its contents.
void Put(EepromImage& image, int n, const ChannelBytes& b) {
  image[ChannelFlagsIndex(n)] = b.flags;
  image[ChannelRxToneIndex(n)] = b.rxTone;
  image[ChannelTxToneIndex(n)] = b.txTone;
  for (std::size_t i = 0; i < 4; ++i) {
    image[ChannelTxFrequencyIndex(n) + i] = b.tx[i];
    image[ChannelRxFrequencyIndex(n) + i] = b.rx[i];
  }
}

ChannelBytes Get(const EepromImage& image, int n) {
  ChannelBytes b{image[ChannelFlagsIndex(n)], image[ChannelRxToneIndex(n)],
                 image[ChannelTxToneIndex(n)], {}, {}};
  for (std::size_t i = 0; i < 4; ++i) {
    b.tx[i] = image[ChannelTxFrequencyIndex(n) + i];
    b.rx[i] = image[ChannelRxFrequencyIndex(n) + i];
  }
  return b;
}

// The first and last indexes show that the areas touch without overlapping: 18 flag bytes end at
// 0x148 and the receive tones start at 0x149. With four bytes a channel, channel 18 transmits from
// 0x16D + 17 * 4 = 0x1B1 to 0x1B4.
TEST(ChannelCodec, AreaIndexesFollowTheImageMap) {
  EXPECT_EQ(ChannelFlagsIndex(1), 0x137u);
  EXPECT_EQ(ChannelFlagsIndex(18), 0x148u);
  EXPECT_EQ(ChannelRxToneIndex(1), 0x149u);
  EXPECT_EQ(ChannelTxToneIndex(18), 0x16Cu);
  EXPECT_EQ(ChannelTxFrequencyIndex(1), 0x16Du);
  EXPECT_EQ(ChannelTxFrequencyIndex(18) + 3, 0x1B4u);
  EXPECT_EQ(ChannelRxFrequencyIndex(1), 0x1B5u);
  EXPECT_EQ(ChannelRxFrequencyIndex(18) + 3, 0x1FCu);
}

// The fields of a record, all given in tables: present; power, DTMF,
// scanning, shift quartz; transmit CTCSS number and on; receive CTCSS number
// and on; transmit 100 kHz and remainder; receive 100 kHz and remainder.
struct Fields {
  bool present;
  std::uint8_t power;
  bool dtmf, scanning, shiftQuartz;
  std::uint8_t txTone;
  bool txOn;
  std::uint8_t rxTone;
  bool rxOn;
  // 156.525 MHz is 1565 steps of 100 kHz and 250 of 100 Hz. 0xFFFF in a 100 kHz field means no
  // frequency.
  std::uint16_t txHundredKHz, txRemainder, rxHundredKHz, rxRemainder;
  friend bool operator==(const Fields&, const Fields&) = default;
  // Lets a failed comparison print the field values rather than raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "present " << f.present << " power " << int(f.power) << " dtmf " << f.dtmf
              << " scanning " << f.scanning << " shift " << f.shiftQuartz << " tx CTCSS "
              << int(f.txTone) << "/" << f.txOn << " rx CTCSS " << int(f.rxTone) << "/"
              << f.rxOn << " tx " << f.txHundredKHz << "," << f.txRemainder << " rx "
              << f.rxHundredKHz << "," << f.rxRemainder;
  }
};

// The values are matched by position, so this order must follow the members of Fields. Swapping
// two of the same type would still compile.
Fields FieldsOf(const ChannelRecord& c) {
  return {c.present,      c.power,        c.openNumberingDtmf, c.scanning,
          c.shiftQuartz,  c.txToneNumber, c.txToneOn,          c.rxToneNumber,
          c.rxToneOn,     c.txHundredKHz, c.txRemainder,       c.rxHundredKHz,
          c.rxRemainder};
}

// Does not set rxTenHzWord, so a record built here is encoded from its remainders and not from a
// word read earlier.
ChannelRecord RecordOf(const Fields& f) {
  ChannelRecord c;
  c.present = f.present;
  c.power = f.power;
  c.openNumberingDtmf = f.dtmf;
  c.scanning = f.scanning;
  c.shiftQuartz = f.shiftQuartz;
  c.txToneNumber = f.txTone;
  c.txToneOn = f.txOn;
  c.rxToneNumber = f.rxTone;
  c.rxToneOn = f.rxOn;
  c.txHundredKHz = f.txHundredKHz;
  c.txRemainder = f.txRemainder;
  c.rxHundredKHz = f.rxHundredKHz;
  c.rxRemainder = f.rxRemainder;
  return c;
}

// The CTCSS byte of a tone that is off. Number 0 is a real value, so it cannot serve as the mark.
constexpr std::uint8_t kNone = 0xFF;

TEST(ChannelCodec, DecodesTheFieldsOfEachChannel) {
  struct Case {
    const char* what;
    int n;
    ChannelBytes bytes;
    Fields want;
  };
  // The low nibble of the flag byte is the power: 0xF4 gives 4 and 0x11 gives 1, its bit 4
  // changing no field. In the first row 0x061D is 1565 and 0x09C4 is 2500, so the remainder is
  // 250. Division rounds down: 0x0271 is 625 and gives 62, 0xFFFF gives 6553.
  const Case cases[] = {
      {"156.525 MHz both ways, 25 W, DTMF, scanned, shift quartz, CTCSS 5 and 37", 3,
       {0xF4, 37, 5, {0x06, 0x1D, 0x09, 0xC4}, {0x06, 0x1D, 0x09, 0xC4}},
       {true, 4, true, true, true, 5, true, 37, true, 1565, 250, 1565, 250}},
      {"no CTCSS, flags clear but bit 4", 18,
       {0x11, 0xFF, 0xFF, {0x01, 0x37, 0x00, 0x32}, {0x01, 0x36, 0x01, 0xF4}},
       {true, 1, false, false, false, kNone, false, kNone, false, 311, 5, 310, 50}},
      {"transmit word 0xFFFF alone: present, without transmit frequency; CTCSS 0", 1,
       {0x02, 0, 0xFF, {0xFF, 0xFF, 0x00, 0x00}, {0x06, 0x1D, 0x00, 0x00}},
       {true, 2, false, false, false, kNone, false, 0, true, 0xFFFF, 0, 1565, 0}},
      {"both 100 kHz words 0xFFFF: absent; a second word 0xFFFF gives 6553", 10,
       {0x00, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x12, 0x34}},
       {false, 0, false, false, false, kNone, false, kNone, false, 0xFFFF, 6553, 0xFFFF, 466}},
      {"a 10 Hz digit below the remainder's unit: 156.50625 MHz", 7,
       {0x03, 0xFF, 0xFF, {0x06, 0x1D, 0x02, 0x71}, {0x06, 0x1D, 0x02, 0x71}},
       {true, 3, false, false, false, kNone, false, kNone, false, 1565, 62, 1565, 62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With 0xFF everywhere, the other channels have no frequency and count as absent, so
    // channelDigits below depends on the tested channel alone.
    EepromImage image = Filled(0xFF);
    Put(image, c.n, c.bytes);
    RadioConfig config;
    DecodeImage(image, config);
    EXPECT_EQ(FieldsOf(Channel(config, c.n)), c.want);
    // The digits needed for the present channel's number: 1 for channel 7, 2 for channel 18, and 0
    // when the tested channel is absent.
    EXPECT_EQ(config.channelPlan.channelDigits, c.want.present ? (c.n <= 9 ? 1 : 2) : 0);
  }
}

TEST(ChannelCodec, EncodesTheFieldsOfAChannel) {
  struct Case {
    const char* what;
    Fields record;
    ChannelBytes before;  // what the image held
    ChannelBytes want;
  };
  // The flag byte mixes old and new: 0x1F with power 3 becomes 0x13, because bit 4 stays and the
  // rest is rewritten. Power 20 is limited to 15, which gives the F of 0xEF. For the absent
  // channel the second words 0x0304 and 0x0708 remain although the record holds 250.
  const Case cases[] = {
      {"156.525 MHz on a ZA160, 10 W, CCIR, CTCSS 12 and 0; bit 4 kept, the others set",
       {true, 3, false, false, false, 12, true, 0, true, 1565, 250, 1565, 250},
       {0x1F, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
       {0x13, 0, 12, {0x06, 0x1D, 0x09, 0xC4}, {0x06, 0x1D, 0x09, 0xC4}}},
      {"CTCSS switched off: 0xFF whatever the number; power 20 stored as 15",
       {true, 20, true, true, true, 7, false, 8, false, 310, 50, 4399, 999},
       {0x00, 3, 4, {0, 0, 0, 0}, {0, 0, 0, 0}},
       {0xEF, 0xFF, 0xFF, {0x01, 0x36, 0x01, 0xF4}, {0x11, 0x2F, 0x27, 0x06}}},
      {"absent: only the 100 kHz words become 0xFFFF; flags cleared but bit 4",
       {false, 0, false, false, false, kNone, false, kNone, false, 1565, 250, 1565, 250},
       {0x90, 0, 0, {0x01, 0x02, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x08}},
       {0x10, 0xFF, 0xFF, {0xFF, 0xFF, 0x03, 0x04}, {0xFF, 0xFF, 0x07, 0x08}}},
      {"a remainder of 6553 is written 0xFFFF, 6552 as 65520",
       {true, 0, false, false, false, kNone, false, kNone, false, 0xFFFF, 6553, 1, 6552},
       {0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
       {0x00, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x01, 0xFF, 0xF0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EepromImage image = Filled(0);
    Put(image, 5, c.before);
    RadioConfig config;
    Channel(config, 5) = RecordOf(c.record);
    EncodeImage(config, image);
    const ChannelBytes got = Get(image, 5);
    EXPECT_EQ(got.flags, c.want.flags);
    EXPECT_EQ(got.rxTone, c.want.rxTone);
    EXPECT_EQ(got.txTone, c.want.txTone);
    EXPECT_EQ(got.tx, c.want.tx);
    EXPECT_EQ(got.rx, c.want.rx);
  }
}

// Decoding then encoding gives back every byte of the channel area, whatever
// the image holds: 10 Hz digits, bit 4 of the flags, CTCSS numbers above 37,
// the second words of absent channels.
TEST(ChannelCodec, LoadAndSaveKeepEveryByteOfTheChannelArea) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    EepromImage original;
    for (auto& b : original) b = static_cast<std::uint8_t>(random());
    // Some channels absent, some with only one frequency.
    for (int n = 1; n <= kChannelCount; ++n) {
      // Random bytes would hardly ever form 0xFFFF, so the cases are forced: 0 removes both
      // frequencies, 1 the transmit one, 2 the receive one, and 3 leaves the bytes as drawn.
      const auto roll = random() % 4;
      if (roll == 0 || roll == 1) original[ChannelTxFrequencyIndex(n)] =
          original[ChannelTxFrequencyIndex(n) + 1] = 0xFF;
      if (roll == 0 || roll == 2) original[ChannelRxFrequencyIndex(n)] =
          original[ChannelRxFrequencyIndex(n) + 1] = 0xFF;
    }
    RadioConfig config;
    DecodeImage(original, config);
    // Encoding must start from the original image: bit 4 of the flags and the second words of
    // absent channels are left in place by the encoder, and a blank image would lose them.
    EepromImage image = original;
    EncodeImage(config, image);
    for (std::size_t i = 0x137; i <= 0x1FC; ++i)
      ASSERT_EQ(image[i], original[i]) << "index " << i << " seed " << seed;
  }
}

TEST(ChannelCodec, A10HzDigitSurvivesUntilTheFrequencyIsChanged) {
  EepromImage image = Filled(0xFF);
  Put(image, 2, {0x01, 0xFF, 0xFF, {0x06, 0x1D, 0x02, 0x71}, {0x06, 0x1D, 0x02, 0x71}});
  RadioConfig config;
  DecodeImage(image, config);

  // Starting from zeros proves that the digit comes from the record, not from bytes already in the
  // image.
  EepromImage saved = Filled(0);
  EncodeImage(config, saved);
  EXPECT_EQ(Get(saved, 2).tx, (std::array<std::uint8_t, 4>{0x06, 0x1D, 0x02, 0x71}))
      << "156.50625 MHz is not written back as 156.5062";

  // A new transmit frequency is written from the remainder; the receive one,
  // not changed, keeps its word.
  ChannelRecord& c = Channel(config, 2);
  // The kept word 625 stands for 62, no longer the remainder, so it is passed over and 125 * 10 =
  // 1250, or 0x04E2, is written.
  c.txRemainder = 125;
  EncodeImage(config, saved);
  EXPECT_EQ(Get(saved, 2).tx, (std::array<std::uint8_t, 4>{0x06, 0x1D, 0x04, 0xE2}));
  EXPECT_EQ(Get(saved, 2).rx, (std::array<std::uint8_t, 4>{0x06, 0x1D, 0x02, 0x71}));

  // Dropping the kept word writes the remainder in 10 Hz: 62 gives 620.
  c.rxTenHzWord.reset();
  EncodeImage(config, saved);
  EXPECT_EQ(Get(saved, 2).rx, (std::array<std::uint8_t, 4>{0x06, 0x1D, 0x02, 0x6C}));
}

TEST(ChannelCodec, SwitchedOffCtcssAndFrequencylessChannelsComeBackAsTheImageSaysSo) {
  RadioConfig config;
  ChannelRecord& c = Channel(config, 4);
  c.present = true;  // made present without any frequency
  c.txToneOn = false;
  c.txToneNumber = 9;
  c.rxToneOn = true;
  c.rxToneNumber = 9;
  Channel(config, 12).present = true;
  Channel(config, 12).rxHundredKHz = 4400;

  // In a zeroed image, absence has to be written explicitly: 100 kHz words left at 0 would not
  // read back as absent.
  EepromImage image = Filled(0);
  EncodeImage(config, image);
  EXPECT_EQ(image[ChannelTxToneIndex(4)], 0xFF);
  EXPECT_EQ(image[ChannelRxToneIndex(4)], 9);

  RadioConfig again;
  DecodeImage(image, again);
  // Presence has no byte of its own; decoding derives it from the two 100 kHz words. Channel 4
  // therefore comes back absent, while channel 12 needs only its receive frequency to stay
  // present.
  EXPECT_FALSE(Channel(again, 4).present);
  EXPECT_FALSE(Channel(again, 4).txToneOn);
  // Number 9 is lost because switching the tone off stores 0xFF in the same byte.
  EXPECT_EQ(Channel(again, 4).txToneNumber, 0xFF);
  EXPECT_TRUE(Channel(again, 4).rxToneOn);
  EXPECT_TRUE(Channel(again, 12).present);
  EXPECT_EQ(again.channelPlan.channelDigits, 2);
}

TEST(ChannelCodec, RemainderWordUsesTheKeptWordOnlyWhileItMatches) {
  struct Case {
    std::uint16_t remainder;
    std::optional<std::uint16_t> kept;
    std::uint16_t want;
  };
  // The kept word counts while its tenth, rounded down, equals the remainder: 625 serves 62 but
  // not 63, and 9989 gives 998, so 999 is written as 9990. Without a kept word 6553 becomes
  // 0xFFFF, not 65530.
  const Case cases[] = {
      {250, std::nullopt, 2500}, {62, 625, 625},       {62, 620, 620},  {63, 625, 630},
      {6553, std::nullopt, 0xFFFF}, {6553, 0xFFFF, 0xFFFF}, {999, 9989, 9990}, {999, 9999, 9999},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemainderWord(c.remainder, c.kept), c.want) << c.remainder;
}

}  // namespace
}  // namespace px3

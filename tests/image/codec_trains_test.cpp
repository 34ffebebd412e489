/*
 * Checks how sequence trains, inter-sequence durations, tempos and the call-back byte map to the
 * image. A train is ten bytes, one per entry, with the sequence in the high nibble and the
 * inter-sequence in the low one. DecodeTrain and EncodeTrain are tested on bare byte arrays, then
 * the whole path is run through DecodeImage and EncodeImage.
 */
#include "image/codec_trains.h"

#include <gtest/gtest.h>

#include "test_images.h"

#include "image/codec.h"

namespace px3 {
namespace {

using testing::Filled;
using testing::RandomImage;

using Bytes = std::array<std::uint8_t, kTrainEntries>;

// Every byte the trains, inter-sequences, tempos and call-back own.
std::vector<std::size_t> OwnedIndexes() {
  std::vector<std::size_t> owned = {0x07B, 0x0FB, 0x0FD};
  // The range covers five duration bytes and then trains 1 to 7, 70 bytes from 0x093 to 0x0D8.
  // Trains 8 to 10 fill the 30 bytes from 0x0DD, and the gap from 0x0D9 to 0x0DC is left out.
  for (std::size_t i = 0x08E; i <= 0x0D8; ++i) owned.push_back(i);
  for (std::size_t i = 0x0DD; i <= 0x0FA; ++i) owned.push_back(i);
  return owned;
}

TEST(TrainCodec, TrainsSitInTwoRunsAroundTheFourOtherBytes) {
  const std::pair<int, std::size_t> starts[] = {{1, 0x093}, {2, 0x09D}, {7, 0x0CF},
                                                {8, 0x0DD}, {9, 0x0E7}, {10, 0x0F1}};
  for (const auto& [train, index] : starts) EXPECT_EQ(TrainIndex(train), index) << train;
}

TEST(TrainCodec, TrainBytesDecodeEntryByEntry) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint8_t count;
    std::array<std::uint8_t, 4> sequence, inter;
  };
  // A high nibble holds the sequence number less one, so 0x21 is sequence 3 with inter-sequence 1.
  // Nibble 0xF means empty and decodes to 15. Nibble 0xE would also give 15 by that sum, so it
  // gets kUnnamedSequence and still counts as used.
  const Case cases[] = {
      {"used entries not first",
       {0xF0, 0x21, 0xF0, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       2,
       {15, 3, 15, 4},
       {0, 1, 0, 0}},
      {"compact train",
       {0x32, 0x00, 0xB0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       3,
       {4, 1, 12, 15},
       {2, 0, 0, 15}},
      {"nibbles past the sequences",
       {0xC9, 0xD0, 0xE5, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       4,
       {13, 14, kUnnamedSequence, 8},
       {9, 0, 5, 15}},
      {"all empty", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0,
       {15, 15, 15, 15}, {15, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    const SequenceTrain train = DecodeTrain(c.bytes);
    EXPECT_EQ(train.count, c.count) << c.what;
    for (int e = 0; e < 4; ++e) {
      EXPECT_EQ(train.sequence[e], c.sequence[e]) << c.what << " entry " << e + 1;
      EXPECT_EQ(train.inter[e], c.inter[e]) << c.what << " entry " << e + 1;
    }
    EXPECT_EQ(EncodeTrain(train), c.bytes) << c.what;
  }
}

TEST(TrainCodec, EncodingTakesTheEntriesNotTheCount) {
  SequenceTrain train;
  train.sequence[0] = 12;
  train.inter[0] = 3;
  train.sequence[1] = 1;
  train.inter[1] = 20;  // stored as 15
  // A count of 0 must not suppress the entries: sequence 12 with inter-sequence 3 still gives
  // 0xB3.
  train.count = 0;
  const Bytes bytes = EncodeTrain(train);
  EXPECT_EQ(bytes[0], 0xB3);
  EXPECT_EQ(bytes[1], 0x0F);
  EXPECT_EQ(bytes[2], 0xFF);
}

TEST(TrainCodec, OtherFieldsAndTheirBytes) {
  EepromImage image = Filled(0);
  image[0x07B] = 0x0A;  // emission: identity; reception: special 2
  for (std::size_t k = 0; k < 4; ++k) image[0x08E + k] = static_cast<std::uint8_t>(20 + k);
  image[0x092] = 50;
  image[0x0FB] = 7;
  image[0x0FD] = 0;
  image[0x0FC] = 99;  // another area's
  RadioConfig config;
  DecodeImage(image, config);
  const TrainSettings& t = config.trains;
  EXPECT_EQ(t.callBackEmitSequence, 1);
  EXPECT_EQ(t.callBackReceiveSequence, 11);
  // The fifth duration and the call-back tempo are both read from 0x092, hence 50 twice.
  EXPECT_EQ(t.interSequenceDurations, (std::array<std::uint8_t, 5>{20, 21, 22, 23, 50}));
  EXPECT_EQ(t.callBackTempo, 50);
  EXPECT_EQ(t.stateToInterfaceTempo, 7);
  EXPECT_EQ(t.relayCheckDelay, 0);

  config.trains.callBackTempo = 60;
  config.trains.interSequenceDurations[4] = 1;  // 0x092 follows the tempo
  config.trains.callBackEmitSequence = 15;
  config.trains.callBackReceiveSequence = 8;
  config.trains.relayCheckDelay = 255;
  EncodeImage(config, image);
  EXPECT_EQ(image[0x092], 60);
  // Sequence 15 is stored as nibble 0xF and sequence 8 as 7, which together make 0xF7.
  EXPECT_EQ(image[0x07B], 0xF7);
  EXPECT_EQ(image[0x0FD], 255);
  EXPECT_EQ(image[0x0FC], 99);
}

TEST(TrainCodec, CallBackNibblesFourteenAndFifteenStayApart) {
  for (const int b : {0xEF, 0xFE, 0xEE, 0xFF}) {
    EepromImage image = Filled(0);
    image[0x07B] = static_cast<std::uint8_t>(b);
    RadioConfig config;
    DecodeImage(image, config);
    // Encoding over zeros proves that the byte was rebuilt from the config and not left from the
    // input.
    EepromImage again = Filled(0);
    EncodeImage(config, again);
    EXPECT_EQ(again[0x07B], b) << b;
  }
}

TEST(TrainCodec, RandomImagesComeBackByteForByte) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const EepromImage original = RandomImage(seed);
    RadioConfig config;
    DecodeImage(original, config);
    // The fill differs from the original, so an owned byte that encoding skipped would keep the
    // fill and fail the comparison.
    EepromImage image = Filled(static_cast<std::uint8_t>(seed));
    EncodeImage(config, image);
    for (std::size_t i : OwnedIndexes())
      ASSERT_EQ(image[i], original[i]) << "index " << i << " seed " << seed;
  }
}

}  // namespace
}  // namespace px3

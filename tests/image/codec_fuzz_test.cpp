// The decode-then-encode fuzz target as an ordinary test: its seeds and
// pseudo-random images.
#define LLVMFuzzerTestOneInput CodecFuzzEntry
#include "fuzz/codec_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(CodecFuzz, EverySeedKeepsUntouchedBitsAndIsStableOnASecondRoundTrip) {
  const auto seeds = testing::FuzzSeeds("codec");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds)
    EXPECT_EQ(FirstCodecFault(Bytes(bytes), bytes.size()), -1) << name;
}

TEST(CodecFuzz, PseudoRandomImagesKeepUntouchedBitsAndAreStable) {
  std::mt19937 random(2026);
  for (int i = 0; i < 1000; ++i) {
    std::string bytes(kImageSize, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    ASSERT_EQ(FirstCodecFault(Bytes(bytes), bytes.size()), -1) << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

namespace px3::fuzz {
namespace {

// A layout the start cells can describe comes back from every trip as it was.
TEST(CodecFuzz, ADisplayWithoutOverlapsIsStableOnEveryRoundTrip) {
  EepromImage image;
  image.fill(0);
  const std::uint8_t display[] = {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2};
  std::copy(std::begin(display), std::end(display), image.begin() + kDisplayStartIndex);
  const EepromImage once = RoundTrip(image);
  EXPECT_TRUE(std::equal(once.begin() + 0x13, once.begin() + 0x1C, std::begin(display)));
  EXPECT_EQ(RoundTrip(once), once);
}

}  // namespace
}  // namespace px3::fuzz

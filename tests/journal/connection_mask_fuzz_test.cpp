// The connection_mask fuzz target's entry point as an ordinary test: its
// seeds, and pseudo-random strings made of libpq's own words and signs.
#define LLVMFuzzerTestOneInput ConnectionMaskFuzzEntry
#include "fuzz/connection_mask_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ConnectionMaskFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("connection_mask");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(MaskProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(ConnectionMaskFuzzEntry(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(ConnectionMaskFuzz, StringsOfLibpqsWordsPassTheOracle) {
  constexpr std::array<std::string_view, 24> kPieces = {
      "password", "pass%77ord", "%70assword", "sslpassword", "host", "dbname", "user", "=",
      " = ", " ", "\t", "'", "\\", "\\ ", "&", "?", "@", ":", "/", "postgresql://",
      "Sh0p Secret", "Sh0pSecret", "%20", "x"};
  std::mt19937 random(2024);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int pieces = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
    ASSERT_EQ(MaskProblem(Bytes(text), text.size()), "") << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

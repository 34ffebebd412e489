// The replies fuzz target's entry point as an ordinary test: over its seed
// corpus, and over pseudo-random answers made of the set's own lines (some
// left out, repeated, cut or corrupted), for a programming and for a
// factory restore.
#include "fuzz/replies_fuzz.cpp"

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(RepliesFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("replies");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(RepliesProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(LLVMFuzzerTestOneInput(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(RepliesFuzz, PseudoRandomAnswersPassTheOracle) {
  const std::string lines[] = {"S0OK\n", "S0OK\n", "S0OK\n", "S0NOOK\n", "S0\n", "\n", "S0O",
                               "S1130000000000000000000000000000000000EC\r\n", "S9030000FC\r\n",
                               "S0OKS0OK\n", std::string("S0\0OK\n", 6)};
  std::mt19937 random(404);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(1, static_cast<char>(i % 2));
    const auto count = random() % 45;
    for (unsigned k = 0; k < count; ++k)
      bytes += random() % 12 == 0 ? std::string(1, static_cast<char>(random())) : lines[random() % std::size(lines)];
    ASSERT_EQ(RepliesProblem(Bytes(bytes), bytes.size()), "") << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

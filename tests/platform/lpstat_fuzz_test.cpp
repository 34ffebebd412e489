// The lpstat fuzz target's entry point as an ordinary test: its seeds, and
// pseudo-random answers made of lpstat's own words.
#define LLVMFuzzerTestOneInput LpstatFuzzEntry
#include "fuzz/lpstat_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

// LpstatProblem answers with a text, empty when nothing is wrong, so a failure prints the problem
// itself. Without the check for seeds, an empty corpus would pass unnoticed.
TEST(LpstatFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("lpstat");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(LpstatProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(LpstatFuzzEntry(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(LpstatFuzz, PseudoRandomAnswersPassTheOracle) {
  // The NUL is built by length, because a "\0" literal would convert to an empty string.
  const std::string words[] = {"system default destination:", " accepting requests", "Bureau",
                               "B", " ", "\n", "\r", "not", "\t", std::string(1, '\0'), "since x"};
  // The fixed seed gives the same answers on every run, so the number printed with a failure finds
  // its input again.
  std::mt19937 random(631);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    const auto count = random() % 12;
    for (unsigned k = 0; k < count; ++k)
      bytes += random() % 10 == 0 ? std::string(1, static_cast<char>(random())) : words[random() % std::size(words)];
    ASSERT_EQ(LpstatProblem(Bytes(bytes), bytes.size()), "") << "input " << i << ": " << bytes;
  }
}

}  // namespace
}  // namespace px3::fuzz

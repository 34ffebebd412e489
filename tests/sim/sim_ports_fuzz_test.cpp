// The PX3_SIM_PORTS fuzz target as an ordinary test: its seeds, and
// pseudo-random settings made of the setting's own words.
#define LLVMFuzzerTestOneInput SimPortsFuzzEntry
#include "fuzz/sim_ports_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(SimPortsFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("sim_ports");
  // Without seeds the loop would check nothing and the test would pass.
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_TRUE(CheckPortsSetting(bytes)) << name;
    EXPECT_TRUE(CheckPortName(bytes)) << name;
  }
}

TEST(SimPortsFuzz, PseudoRandomSettingsAndNamesPassTheOracle) {
  // Words are joined with nothing between them, so 1 and 2 make 12, and 99 and 0 make 990, numbers
  // the list does not hold.
  const std::string words[] = {"1",  "2",   "99", "0",      "100", "07", ":",     ";",    ",", " ",
                               "seul", "sim:", "silent", "late=", "300", "@reply", "#2", "-", "+"};
  // The fixed seed gives the same texts on each run, so a failing one comes back.
  std::mt19937 random(4711);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // One to eight words, so the text is not empty.
    const auto count = 1 + random() % 8;
    for (unsigned k = 0; k < count; ++k) text += words[random() % std::size(words)];
    ASSERT_TRUE(CheckPortsSetting(text)) << text;
    ASSERT_TRUE(CheckPortName(text)) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

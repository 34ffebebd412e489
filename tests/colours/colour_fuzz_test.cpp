// The colour-file fuzz target as an ordinary test: its seeds and
// pseudo-random files made of digits, blanks and line ends.
#define LLVMFuzzerTestOneInput ColourFuzzEntry
#include "fuzz/colour_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ColourFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("colour");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckColourFile(Bytes(bytes), bytes.size())) << name;
}

TEST(ColourFuzz, PseudoRandomFilesKeepTheInvariants) {
  std::mt19937 random(22);
  for (int i = 0; i < 300; ++i) {
    // Mostly 22 short lines of numbers, so that many are taken.
    std::string text;
    const auto lines = 18 + random() % 30;
    for (unsigned n = 0; n < lines; ++n) {
      if (random() % 5 != 0) text += std::to_string(random() % 300);
      if (random() % 9 == 0) text += ' ';
      text += random() % 3 == 0 ? "\n" : "\r\n";
    }
    ASSERT_TRUE(CheckColourFile(Bytes(text), text.size())) << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The help-file fuzz target as an ordinary test: its seeds and pseudo-random
// files made of line ends, blanks and letters.
#define LLVMFuzzerTestOneInput HelpFuzzEntry
#include "fuzz/help_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(HelpFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("help");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckHelpFile(Bytes(bytes), bytes.size())) << name;
}

TEST(HelpFuzz, PseudoRandomFilesKeepTheInvariants) {
  const std::string alphabet = "\r\n\n  abcdefgh\xe9\x82";
  std::mt19937 random(45);
  for (int i = 0; i < 200; ++i) {
    std::string text;
    const auto length = random() % 3000;
    for (unsigned k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    ASSERT_TRUE(CheckHelpFile(Bytes(text), text.size())) << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

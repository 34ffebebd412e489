// The configuration-file fuzz target as an ordinary test: its seeds and
// pseudo-random texts made of the format's characters.
#define LLVMFuzzerTestOneInput ConfigFuzzEntry
#include "fuzz/config_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ConfigFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("config");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckConfigText(Bytes(bytes), bytes.size())) << name;
}

TEST(ConfigFuzz, PseudoRandomTextsKeepTheInvariants) {
  const std::string alphabet = "0123456789\r\n\n\n  \t9x-";
  std::mt19937 random(151);
  for (int i = 0; i < 200; ++i) {
    std::string text;
    const auto length = random() % 4000;
    for (unsigned k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    ASSERT_TRUE(CheckConfigText(Bytes(text), text.size())) << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

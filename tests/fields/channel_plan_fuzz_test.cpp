// The channel plan fuzz target as an ordinary test: its seeds, and tables
// made of the plan's own words, separators and quotes.
#define LLVMFuzzerTestOneInput ChannelPlanFuzzEntry
#include "fuzz/channel_plan_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ChannelPlanFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("channel_plan");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckChannelPlan(Bytes(bytes), bytes.size())) << name;
}

TEST(ChannelPlanFuzz, TablesOfThePlansWordsKeepTheInvariants) {
  const std::vector<std::string> words = {
      "canal", "present", "emission", "reception", "puissance", "scanning", "oui", "non", "1",
      "7",     "18",      "156,525",  "140.0125",  "2,5 W",     "\"",       ";",   ",", "\r\n",
      "\n",    " ",       "\xEF\xBB\xBF", "\xE9",  "{ brut = 7 }", "\"\""};
  std::mt19937 random(5);
  for (int i = 0; i < 400; ++i) {
    std::string text = random() % 2 ? "canal;emission;present\r\n" : "";
    const auto length = random() % 60;
    for (unsigned k = 0; k < length; ++k) text += words[random() % words.size()];
    ASSERT_TRUE(CheckChannelPlan(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The PX3_SIM_FAULTS fuzz target as an ordinary test: its seeds and
// pseudo-random settings made of the setting's characters.
#define LLVMFuzzerTestOneInput SimFaultsFuzzEntry
#include "fuzz/sim_faults_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(SimFaultsFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("sim_faults");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckFaultSetting(Bytes(bytes), bytes.size())) << name;
}

TEST(SimFaultsFuzz, PseudoRandomSettingsKeepTheInvariants) {
  const std::string alphabet = "silentlatecheckfast=@#/,-0123456789 ABF";
  std::mt19937 random(33);
  for (int i = 0; i < 500; ++i) {
    std::string text;
    const auto length = random() % 60;
    for (unsigned k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    ASSERT_TRUE(CheckFaultSetting(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

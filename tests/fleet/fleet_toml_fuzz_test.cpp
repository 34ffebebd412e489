// The plan.toml fuzz target as an ordinary test: its seeds, and the plan
// as prepared with one change at each place: a byte removed, doubled or
// replaced.
#define LLVMFuzzerTestOneInput FleetTomlFuzzEntry
#include "fuzz/fleet_toml_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(FleetTomlFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("fleet_toml");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_TRUE(CheckFleetToml(Bytes(bytes), bytes.size())) << name;
    // The plan as prepared, and as written otherwise, are taken.
    const bool taken = fleet::ReadFleet(Prepared().folder).fleet.has_value();
    EXPECT_EQ(taken, name == "as_prepared.toml" || name == "written_otherwise.toml") << name;
  }
}

TEST(FleetTomlFuzz, ThePreparedPlanChangedAnywhereKeepsTheInvariants) {
  const std::string plan = Prepared().plan;
  ASSERT_TRUE(CheckFleetToml(Bytes(plan), plan.size()));
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    std::string text = plan;
    const std::size_t at = random() % text.size();
    switch (random() % 3) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(at, 1, text[at]); break;
      default: text[at] = "0a'\"=[]\n #.9"[random() % 12]; break;
    }
    ASSERT_TRUE(CheckFleetToml(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

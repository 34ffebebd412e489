// The fleet table's fuzz target as an ordinary test: its seeds, and tables
// made of field keys, values, serials, separators and quotes.
#define LLVMFuzzerTestOneInput FleetPlanFuzzEntry
#include "fuzz/fleet_plan_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(FleetPlanFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("fleet_plan");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckFleetPlan(Bytes(bytes), bytes.size())) << name;
}

// A valid table of a few rows, half of them changed in one place: a cell
// replaced by a value or a key, a separator, a quote or a line end put in.
TEST(FleetPlanFuzz, TablesOfKeysValuesAndSerialsKeepTheInvariants) {
  const std::vector<std::string> words = {
      "21437", "11111", "1F", "165,21250", "12345678", "10004", "100001", "serie",
      "canal.01.emission", "\"", ";", ",", "\n", "\r\n", "\xEF\xBB\xBF", "\xE9", "\"\"", " "};
  std::mt19937 random(7);
  int written = 0;
  for (int i = 0; i < 150; ++i) {
    std::string text = random() % 2 ? "serie;sequence.identite.tons\n"
                                    : "serie;sequence.identite.tons;divers.code_d_acces\n";
    const bool third = text.find("divers") != std::string::npos;
    const auto rows = 1 + random() % 4;
    for (unsigned r = 0; r < rows; ++r)
      text += std::to_string(200001 + r) + ";" + std::string(5, static_cast<char>('1' + r)) +
              (third ? ";" + std::to_string(10000000 + random() % 90000000) : "") +
              (random() % 2 ? "\n" : "\r\n");
    if (random() % 2) text.insert(random() % text.size(), words[random() % words.size()]);
    ASSERT_TRUE(CheckFleetPlan(Bytes(text), text.size())) << text;
    written += std::filesystem::exists(Inputs().path() / "lot");
  }
  EXPECT_GT(written, 10);  // both sides of the oracle are met
}

}  // namespace
}  // namespace px3::fuzz

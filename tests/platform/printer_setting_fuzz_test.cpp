// The printer setting fuzz target's entry point as an ordinary test: its
// seeds, and pseudo-random settings of each form, with a regular file and a
// folder of the test's own among the paths.
#define LLVMFuzzerTestOneInput PrinterSettingFuzzEntry
#include "fuzz/printer_setting_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"
#include "scratch_dir.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(PrinterSettingFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("printer_setting");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(PrinterSettingProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(PrinterSettingFuzzEntry(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(PrinterSettingFuzz, PseudoRandomSettingsPassTheOracle) {
  testing::ScratchDir dir;
  dir.WriteFile("notes.txt", "notes");
  std::filesystem::create_directory("out");
  const std::string starts[] = {"", "lp", "file:", "file:out/", "file:absent/", "notes.txt",
                                "out", "/dev/null", "./", "l", "file"};
  const std::string tails[] = {"", "x.txt", "notes.txt", "/", std::string(1, '\0'), "..", "lp"};
  std::mt19937 random(8);
  for (int i = 0; i < 1000; ++i) {
    std::string bytes = starts[random() % std::size(starts)] + tails[random() % std::size(tails)];
    if (random() % 8 == 0) bytes += static_cast<char>(random());
    ASSERT_EQ(PrinterSettingProblem(Bytes(bytes), bytes.size()), "") << "input " << i << ": " << bytes;
  }
}

}  // namespace
}  // namespace px3::fuzz

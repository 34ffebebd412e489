// The report fuzz target's entry point as an ordinary test: over its seed
// corpus, over pseudo-random images, and over the factory image with a few
// bytes changed (nearer to what a technician's files hold).
#include "fuzz/report_fuzz.cpp"

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ReportFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("report");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(ReportProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(LLVMFuzzerTestOneInput(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(ReportFuzz, PseudoRandomImagesPassTheOracle) {
  std::mt19937 random(1993);
  std::string factory;
  for (const auto& [name, bytes] : testing::FuzzSeeds("report"))
    if (name == "progdef") factory = bytes;
  ASSERT_FALSE(factory.empty());
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    if (i % 2 == 0) {
      bytes.resize(random() % 600);
      for (char& b : bytes) b = static_cast<char>(random());
    } else {
      bytes = factory;
      for (int k = 0; k < 4; ++k) bytes[random() % kImageSize] = static_cast<char>(random());
    }
    ASSERT_EQ(ReportProblem(Bytes(bytes), bytes.size()), "") << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

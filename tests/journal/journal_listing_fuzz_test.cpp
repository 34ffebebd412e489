// The journal_listing fuzz target's entry point as an ordinary test: its
// seeds, and pseudo-random rows of control characters, UTF-8 and signs.
#define LLVMFuzzerTestOneInput JournalListingFuzzEntry
#include "fuzz/journal_listing_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(JournalListingFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("journal_listing");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(ListingProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(JournalListingFuzzEntry(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(JournalListingFuzz, RowsOfControlsAndSignsPassTheOracle) {
  constexpr std::array<std::string_view, 16> kPieces = {
      std::string_view("\0", 1), "\x1b[2J", "\n", "\r\n", "\t", ";", "\"", "=", "é", "\xc2\x9b",
      "\xc2", "\x9b", "\x7f", "abcdefghij", "2025-12-22T10:40:00Z", "succeeded"};
  std::mt19937 random(1789);
  for (int i = 0; i < 5000; ++i) {
    std::string row;
    const int pieces = static_cast<int>(random() % 60);
    for (int k = 0; k < pieces; ++k) row += kPieces[random() % kPieces.size()];
    ASSERT_EQ(ListingProblem(Bytes(row), row.size()), "") << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The --serie and --depuis fuzz target as an ordinary test: its seeds, and
// every day of some years with neighbours that are not days.
#define LLVMFuzzerTestOneInput JournalFiltersFuzzEntry
#define LLVMFuzzerInitialize JournalFiltersFuzzInitialize
#include "fuzz/journal_filters_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#undef LLVMFuzzerInitialize

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

// The zone of the fuzz target for the test's length, then the one before.
class JournalFiltersFuzz : public ::testing::Test {
 protected:
  JournalFiltersFuzz() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    JournalFiltersFuzzInitialize(nullptr, nullptr);
  }
  ~JournalFiltersFuzz() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(JournalFiltersFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("journal_filters");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckJournalFilters(Bytes(bytes), bytes.size())) << name;
}

TEST_F(JournalFiltersFuzz, EveryDayAndItsNeighboursPassTheOracle) {
  for (int year : {1970, 2000, 2024, 2026, 2100}) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        ASSERT_TRUE(CheckJournalFilters(Bytes(text), 10)) << text;
      }
    }
  }
}

}  // namespace
}  // namespace px3::fuzz

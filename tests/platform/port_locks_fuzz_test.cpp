// The port locks' fuzz target as an ordinary test: its seeds, the lock
// files programs write, and pseudo-random /proc/locks lines.
#define LLVMFuzzerTestOneInput PortLocksFuzzEntry
#include "fuzz/port_locks_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(PortLocksFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("port_locks");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckPortLocks(Bytes(bytes), bytes.size())) << name;
}

TEST(PortLocksFuzz, LockFilesNameTheirProcessInTheFormsProgramsWrite) {
  const std::pair<std::string, std::optional<long>> cases[] = {
      {"      4242\n", 4242},
      {"4242", 4242},  // 4 bytes that are digits: read as text
      {std::string("\x39\x05\x00\x00", 4), 0x539},
      {"\t17 \n\0", 17},
      {"-3\n", -3},  // no process: px3 then sees no holder alive
      {"", std::nullopt},
      {"pid 12\n", std::nullopt},
      {"12 13\n", std::nullopt},
      {"99999999999999999999\n", std::nullopt},
  };
  for (const auto& [text, holder] : cases) EXPECT_EQ(LockFileHolder(text), holder) << text;
}

TEST(PortLocksFuzz, PseudoRandomLocksPassTheOracle) {
  const std::string words[] = {"1:", "->", "FLOCK", "POSIX", "ADVISORY", "WRITE", "812", "-1",
                               "@ID", "00:05:86", "0", "EOF", " ", "\n", "\t", "x"};
  std::mt19937 random(1234);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const auto count = 1 + random() % 14;
    for (unsigned k = 0; k < count; ++k) text += words[random() % std::size(words)] + " ";
    ASSERT_TRUE(CheckPortLocks(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

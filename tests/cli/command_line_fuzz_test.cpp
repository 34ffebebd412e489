// The command-line fuzz target's entry point as an ordinary test: over its
// seed corpus, and over pseudo-random command lines made of px3's own
// command and option names, values, "--", "-" and "=".
#include "fuzz/command_line_fuzz.cpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(CommandLineFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("command_line");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(CommandLineProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(LLVMFuzzerTestOneInput(Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(CommandLineFuzz, PseudoRandomCommandLinesPassTheOracle) {
  std::vector<std::string> words = {"--", "-", "", "-h", "--help", "--version", "x.px3", "5",
                                    "sim", "=", "-x", "--inconnue", "export", "import"};
  for (const char* command : {"check", "print", "diff", "export", "import", "get", "set",
                              "channels", "read", "program", "verify", "factory", "journal",
                              "init", "ports"}) {
    words.push_back(command);
    if (const cli::CommandUsage* usage = cli::CommandUsageOf(command))
      for (const cli::OptionUsage& o : usage->options) {
        words.emplace_back(o.name);
        words.push_back(std::string(o.name) + "=v");
        if (!o.shortName.empty()) words.emplace_back(o.shortName);
      }
  }
  std::mt19937 random(77);
  std::set<cli::CommandLineRequest::Kind> seen;  // every kind of reading is met
  for (int i = 0; i < 3000; ++i) {
    std::string bytes;
    const auto count = 1 + random() % 7;
    for (unsigned k = 0; k < count; ++k) {
      if (k > 0) bytes += '\0';
      bytes += words[random() % words.size()];
    }
    ASSERT_EQ(CommandLineProblem(Bytes(bytes), bytes.size()), "") << "input " << i;
    seen.insert(cli::ReadCommandLine(Arguments(Bytes(bytes), bytes.size())).kind);
  }
  EXPECT_EQ(seen.size(), 5u) << "the inputs miss a kind of reading";
}

}  // namespace
}  // namespace px3::fuzz

// PX3_BENCH as a bench's name: the names taken and refused, and the fuzz
// target's entry point over its seeds and pseudo-random names.
#define LLVMFuzzerTestOneInput BenchNameFuzzEntry
#include "fuzz/bench_name_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(BenchName, ANameIsTakenOnlyWhenItShowsAsItself) {
  // An empty second string means the name is taken. The limit counts bytes: 64 pass and 65 do not.
  // In the C1 control row the literal is split after \x9b, because the hex escape would otherwise
  // swallow the digits of "31m".
  const std::pair<std::string, std::string> cases[] = {
      {"atelier-2", ""},
      {"Établi n°3", ""},
      {std::string(64, 'b'), ""},
      {"", "nom de banc vide"},
      {std::string(65, 'b'), "nom de banc trop long (64 octets au plus)"},
      {" banc", "nom de banc entouré de blancs"},
      {"banc ", "nom de banc entouré de blancs"},
      {"banc\x1b[2J", "caractère de contrôle dans le nom du banc"},
      {"banc\nfaux", "caractère de contrôle dans le nom du banc"},
      {"banc\x7f", "caractère de contrôle dans le nom du banc"},
      {"banc\xc2\x9b" "31m", "caractère de contrôle dans le nom du banc"},
      {"banc\xe9", "nom de banc qui n'est pas du texte UTF-8"},
      {"\xc0\xaf", "nom de banc qui n'est pas du texte UTF-8"},
      {"\xed\xa0\x80", "nom de banc qui n'est pas du texte UTF-8"},
  };
  for (const auto& [name, problem] : cases) EXPECT_EQ(BenchNameProblem(name), problem) << name;
}

TEST(BenchNameFuzz, TheSeedCorpusPassesTheOracle) {
  // An empty corpus has to fail here, since the loop below would then pass without checking a
  // single name.
  const auto seeds = testing::FuzzSeeds("bench_name");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckBenchName(Bytes(bytes), bytes.size())) << name;
}

TEST(BenchNameFuzz, PseudoRandomNamesPassTheOracle) {
  // Some pieces are fragments of UTF-8, so joining them gives valid and broken text alike: \xc2
  // then \x9b makes the control character U+009B, while either one alone is malformed.
  const std::string pieces[] = {"a", "É", " ", "\x1b", "\n", "\xc2", "\x9b", "\x80", "\xe2\x82\xac",
                                "\xf0\x9f\x93\xbb", "\xff", "-", "\xc2\xa0"};
  // The fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 random(64);
  for (int i = 0; i < 5000; ++i) {
    std::string name;
    // Up to 29 pieces of at most 4 bytes give names from empty to 116 bytes, on both sides of the
    // 64-byte limit.
    const auto count = random() % 30;
    for (unsigned k = 0; k < count; ++k) name += pieces[random() % std::size(pieces)];
    ASSERT_TRUE(CheckBenchName(Bytes(name), name.size())) << name;
  }
}

}  // namespace
}  // namespace px3::fuzz

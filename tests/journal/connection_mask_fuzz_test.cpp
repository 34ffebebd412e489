// The connection_mask fuzz target's entry point as an ordinary test: its
// seeds, and pseudo-random strings made of libpq's own words and signs.
#define LLVMFuzzerTestOneInput ConnectionMaskFuzzEntry
#include "fuzz/connection_mask_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(ConnectionMaskFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("connection_mask");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(MaskProblem(Bytes(bytes), bytes.size()), "") << name;
    EXPECT_EQ(ConnectionMaskFuzzEntry(Bytes(bytes), bytes.size()), 0) << name;
  }
}

// The oracle itself, on showings made by hand: a secret left anywhere is
// told, one that only the spellings of values that are no secret make is not.
TEST(ConnectionMaskFuzz, TheOracleTellsASecretShownFromOneSpeltByAValue) {
  struct Case {
    const char* text;
    const char* shown;
    bool told;
  };
  const Case cases[] = {
      {"host=atelier password=Sh0pSecret", "host=atelier password=Sh0pSecret", true},
      {"host=atelier password=Sh0pSecret", "password=Sh0pSecret host=atelier password=***", true},
      {"postgresql://bench:Sh0pSecret@atelier/px3",
       "postgresql://bench:Sh0pSecret@atelier/px3?password=***", true},
      // The password as read is in the spelling of the database's name, of
      // the host's, of the hosts and ports: no secret there, where changing
      // a letter changes that value; it is one where libpq reads nothing.
      {R"(host=atelier dbname='Sh0p\\\\Secret' password=Sh0p\\\\\\\\Secret)",
       R"(host=atelier dbname='Sh0p\\\\Secret' password=***)", false},
      {R"(host=atelier dbname='Sh0p\\\\Secret' password=Sh0p\\\\\\\\Secret)",
       R"(password=Sh0p\\\\Secret host=atelier dbname='Sh0p\\\\Secret' password=***)", true},
      {R"(postgresql://bench:x@atelier/px3?password=Sh0p\\&host=atelier\Sh0p\)",
       R"(user='bench' password=*** dbname='px3' host='atelier\\Sh0p\\')", false},
      {R"(postgresql://bench:x@atelier/px3?password=Sh0p\\&host=atelier\Sh0p\)",
       R"(password=Sh0p\\\\ user='bench' password=*** dbname='px3' host='atelier\\Sh0p\\')", true},
      {"postgresql://bench:Sh0p%2ch:x@Sh0p,h:x/px3", "postgresql://bench:***@Sh0p,h:x/px3", false},
      {"postgresql://bench:Sh0p%2ch:x@Sh0p,h:x/px3",
       "postgresql://bench:Sh0p,h:x@Sh0p,h:x/px3?password=***", true},
      // A password of signs and bytes above 127 that a host between quotes
      // spells.
      {"host=a host=atelier\xe9\xe9[ password=\xe9\xe9['", "password=*** host='atelier\xe9\xe9['",
       false},
      {"host=a host=atelier\xe9\xe9[ password=\xe9\xe9['",
       "password=\xe9\xe9[' host='atelier\xe9\xe9[' password=***", true},
      // A password of signs alone, which no byte changed can tell: what px3
      // shows for it stays the same with its spelling changed.
      {R"(postgresql://u:%5C%5C%5C%5C:@a/db?host=b&dbname=a\\:b)",
       R"(user='u' password=*** dbname='a\\\\:b' host='b')", false},
      {R"(postgresql://u:%5C%5C%5C%5C:@a/db?host=b&dbname=a\\:b)",
       R"(password=\\\\\\\\: user='u' password=*** dbname='a\\\\:b' host='b')", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!ShownProblem(c.text, c.shown).empty(), c.told) << c.shown;
}

TEST(ConnectionMaskFuzz, StringsOfLibpqsWordsPassTheOracle) {
  constexpr std::array<std::string_view, 24> kPieces = {
      "password", "pass%77ord", "%70assword", "sslpassword", "host", "dbname", "user", "=",
      " = ", " ", "\t", "'", "\\", "\\ ", "&", "?", "@", ":", "/", "postgresql://",
      "Sh0p Secret", "Sh0pSecret", "%20", "x"};
  std::mt19937 random(2024);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int pieces = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
    ASSERT_EQ(MaskProblem(Bytes(text), text.size()), "") << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

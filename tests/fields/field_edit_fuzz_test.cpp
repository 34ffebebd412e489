// The fuzz target of set's values and get's prefixes as an ordinary test:
// its seeds, and lines of get's output of other files, their values swapped.
#define LLVMFuzzerTestOneInput FieldEditFuzzEntry
#include "fuzz/field_edit_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>

#include "fuzz_corpus.h"
#include "test_images.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

TEST(FieldEditFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("field_edit");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckGivenValues(Bytes(bytes), bytes.size())) << name;
}

TEST(FieldEditFuzz, ValuesOfOtherFilesKeepTheInvariants) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const RadioConfig config = Configuration(testing::RandomImage(seed)).config();
    for (const fields::Field& f : fields::Catalogue())
      lines.emplace_back(f.key, fields::PlainText(f.get(config)));
  }
  std::mt19937 random(31);
  for (int i = 0; i < 400; ++i) {
    std::string text;
    for (int k = 0; k < 1 + static_cast<int>(random() % 6); ++k) {
      const auto& [key, value] = lines[random() % lines.size()];
      if (random() % 8 == 0) {
        text += "?" + key.substr(0, random() % (key.size() + 1)) + "\n";
        continue;
      }
      text += key + "=" + (random() % 3 == 0 ? lines[random() % lines.size()].second : value) + "\n";
    }
    ASSERT_TRUE(CheckGivenValues(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The import fuzz target as an ordinary test: its seeds, and texts made of
// lines of the export with their values and keys shuffled about.
#define LLVMFuzzerTestOneInput TomlImportFuzzEntry
#include "fuzz/toml_import_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "fuzz_corpus.h"

namespace px3::fuzz {
namespace {

using testing::Bytes;

// The list of seeds is checked first, because a loop over no seeds would pass without testing
// anything.
TEST(TomlImportFuzz, EverySeedKeepsTheInvariants) {
  const auto seeds = testing::FuzzSeeds("toml_import");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) EXPECT_TRUE(CheckImportText(Bytes(bytes), bytes.size())) << name;
}

// Lines are drawn with repeats and in any order, so a text can give a key twice or put it under
// another section's heading.
TEST(TomlImportFuzz, ExportLinesMixedTogetherKeepTheInvariants) {
  std::vector<std::string> lines;
  std::istringstream exported(fields::ExportText(FuzzFactoryImage(), FuzzFactoryImage()));
  for (std::string line; std::getline(exported, line);) lines.push_back(line);
  const std::vector<std::string> values = {"\"oui\"", "3", "{ brut = 7 }", "[1, 2]", "\"\"",
                                           "\"156,525\"", "[\"appel+1\", \"etat\"]", "0x1F"};
  // A fixed seed makes the same 300 texts on every run, so a failure can be repeated.
  std::mt19937 random(23);
  for (int i = 0; i < 300; ++i) {
    std::string text;
    for (int k = 0; k < 40; ++k) {
      std::string line = lines[random() % lines.size()];
      const std::size_t equals = line.find(" = ");
      // equals + 3 keeps the " = " itself: for "a = 1" the cut is at 4 and leaves "a = " before
      // the new value.
      if (equals != std::string::npos && random() % 2 == 0)
        line = line.substr(0, equals + 3) + values[random() % values.size()];
      text += line + "\n";
    }
    ASSERT_TRUE(CheckImportText(Bytes(text), text.size())) << text;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The key parser's fuzz target as an ordinary test: over its seed corpus
// and over pseudo-random input made mostly of the bytes of key sequences,
// so that every test run exercises it.
#include "fuzz/key_parser_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace px3::fuzz {
namespace {

bool Parses(const std::string& bytes) {
  return RunKeyParser(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(KeyParserFuzz, TheSeedCorpusKeepsEveryInvariant) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator("fuzz/corpus/key_parser")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(Parses(bytes));
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size()),
              0);
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

TEST(KeyParserFuzz, PseudoRandomSequencesKeepEveryInvariant) {
  const std::string alphabet = "\x1b\x1b\x1b[[[OOO0123456789;;~~^$@ABCDEFHPQRSZabcdMpy?>\xc3\xa9\xe2";
  std::mt19937 random(20261222);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    const auto length = random() % 64;
    for (unsigned k = 0; k < length; ++k)
      bytes += random() % 6 == 0 ? static_cast<char>(random() % 256)
                                 : alphabet[random() % alphabet.size()];
    ASSERT_TRUE(Parses(bytes)) << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

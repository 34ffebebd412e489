// The receive fuzz target's entry point as an ordinary test: over its seed
// corpus and over pseudo-random inputs made of the protocol's characters,
// so that every test run exercises it.
#include "fuzz/receive_fuzz.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace px3::fuzz {
namespace {

int Feed(const std::string& bytes) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(ReceiveFuzz, TheSeedCorpusEndsEveryReadInsideItsTarget) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator("fuzz/corpus/receive")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(RunReceive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(Feed(bytes), 0);
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

TEST(ReceiveFuzz, PseudoRandomLinesEndEveryReadInsideItsTarget) {
  const std::string alphabet = "S19S19\r\n\n0123456789ABCDEFB6B7FF";
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const auto length = random() % 400;
    for (unsigned k = 0; k < length; ++k)
      bytes += random() % 8 == 0 ? static_cast<char>(random() % 256)
                                 : alphabet[random() % alphabet.size()];
    ASSERT_TRUE(RunReceive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << "input " << i;
  }
}

}  // namespace
}  // namespace px3::fuzz

// The receive fuzz target's entry point as an ordinary test: over its seed
// corpus, over pseudo-random inputs made of the protocol's characters, and
// over pseudo-random reads of well-formed records (some left out, repeated,
// moved or corrupted), so that every test run exercises its oracle.
#include "fuzz/receive_fuzz.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "fuzz_corpus.h"
#include "link/srecord_format.h"

namespace px3::fuzz {
namespace {

std::string Problem(const std::string& bytes) {
  return ReceiveProblem(testing::Bytes(bytes), bytes.size());
}

TEST(ReceiveFuzz, TheSeedCorpusPassesTheOracle) {
  const auto seeds = testing::FuzzSeeds("receive");
  ASSERT_FALSE(seeds.empty());
  for (const auto& [name, bytes] : seeds) {
    EXPECT_EQ(Problem(bytes), "") << name;
    EXPECT_EQ(LLVMFuzzerTestOneInput(testing::Bytes(bytes), bytes.size()), 0) << name;
  }
}

TEST(ReceiveFuzz, PseudoRandomLinesPassTheOracle) {
  const std::string alphabet = "S19S19\r\n\n0123456789ABCDEFB6B7FF";
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const auto length = random() % 400;
    for (unsigned k = 0; k < length; ++k)
      bytes += random() % 8 == 0 ? static_cast<char>(random() % 256)
                                 : alphabet[random() % alphabet.size()];
    ASSERT_EQ(Problem(bytes), "") << "input " << i;
  }
}

std::string RecordLine(std::uint16_t address, const std::vector<std::uint8_t>& data,
                       int checksumOffset = 0) {
  const auto count = static_cast<std::uint8_t>(data.size() + 3);
  const auto checksum = static_cast<std::uint8_t>(
      RecordChecksum(count, address, data.data(), data.size()) + checksumOffset);
  std::string line = "S1" + HexByte(count) + HexByte(static_cast<std::uint8_t>(address >> 8)) +
                     HexByte(static_cast<std::uint8_t>(address & 0xFF));
  for (std::uint8_t b : data) line += HexByte(b);
  return line + HexByte(checksum) + "\r\n";
}

// A read of a set's image in records of a random size, then mishaps: a
// record left out, sent twice, sent with another byte, at another address,
// with a wrong checksum, or an end line too early.
std::string PseudoRandomRead(std::mt19937& random) {
  EepromImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  const std::size_t size = 1 + random() % 17;
  std::vector<std::string> records;
  for (std::size_t at = 0; at < kImageSize; at += size) {
    const std::size_t n = std::min(size, kImageSize - at);
    records.push_back(RecordLine(static_cast<std::uint16_t>(kImageBaseAddress + at),
                                 {image.begin() + static_cast<std::ptrdiff_t>(at),
                                  image.begin() + static_cast<std::ptrdiff_t>(at + n)}));
  }
  const auto pick = [&] { return random() % records.size(); };
  const int mishaps = static_cast<int>(random() % 3);
  for (int m = 0; m < mishaps; ++m) {
    const std::size_t k = pick();
    std::vector<std::uint8_t> bytes(size, static_cast<std::uint8_t>(random()));
    switch (random() % 6) {
      case 0:
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      case 1:
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(pick()), records[k]);
        break;
      case 2:
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(k),
                       RecordLine(static_cast<std::uint16_t>(0xB600 + random() % kImageSize), bytes));
        break;
      case 3:
        records[k] = RecordLine(static_cast<std::uint16_t>(random()), bytes);
        break;
      case 4:
        records[k] = RecordLine(0xB600, bytes, 1);
        break;
      default:
        records.resize(k);
        break;
    }
    if (records.empty()) break;
  }
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes + "S9030000FC\r\n";
}

TEST(ReceiveFuzz, PseudoRandomReadsOfWellFormedRecordsPassTheOracle) {
  std::mt19937 random(20250101);
  int complete = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string bytes = PseudoRandomRead(random);
    ASSERT_EQ(Problem(bytes), "") << "input " << i << ": " << bytes;
    complete += RunRead(SplitLines(testing::Bytes(bytes), bytes.size()), 0).complete ? 1 : 0;
  }
  // Both ends are exercised.
  EXPECT_GT(complete, 0);
  EXPECT_LT(complete, 200);
}

}  // namespace
}  // namespace px3::fuzz

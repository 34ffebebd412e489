/*
 * Runs the bit, nibble, byte and hex-text helpers over small tables; the setters work on a copy of
 * a given byte, and the whole result is compared, so a disturbed neighbour bit shows up too.
 */
#include "image/byte_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace px3 {
namespace {

TEST(ByteOps, BitOfReadsEachBit) {
  EXPECT_TRUE(BitOf(0x80, 7));
  EXPECT_FALSE(BitOf(0x80, 6));
  // A lone set bit and its complement, such as 0x08 and 0xF7 for bit 3, would expose a read of the
  // wrong bit.
  for (int n = 0; n < 8; ++n) {
    EXPECT_TRUE(BitOf(static_cast<std::uint8_t>(1u << n), n)) << n;
    EXPECT_FALSE(BitOf(static_cast<std::uint8_t>(~(1u << n)), n)) << n;
  }
}

TEST(ByteOps, SetBitChangesOnlyItsBit) {
  struct Case { std::uint8_t before; int n; bool value; std::uint8_t after; };
  // The last two rows write the value the bit already has: 0x5A has bit 1 set and bit 2 clear, so
  // a toggle would fail.
  const Case cases[] = {
      {0x00, 0, true, 0x01}, {0xFF, 0, false, 0xFE}, {0x5A, 7, true, 0xDA},
      {0x5A, 6, false, 0x1A}, {0x5A, 1, true, 0x5A}, {0x5A, 2, false, 0x5A},
  };
  for (const Case& c : cases) {
    std::uint8_t b = c.before;
    SetBit(c.n, c.value, b);
    EXPECT_EQ(b, c.after) << int(c.before) << " bit " << c.n;
  }
}

TEST(ByteOps, NibblesAndWordBytes) {
  EXPECT_EQ(HighNibble(0xA5), 0x0A);
  EXPECT_EQ(LowNibble(0xA5), 0x05);
  EXPECT_EQ(HighByte(0x1234), 0x12);
  EXPECT_EQ(LowByte(0x1234), 0x34);
}

TEST(ByteOps, SetNibbleReplacesOneNibbleAndLimitsTo15) {
  struct Case { bool high; std::uint8_t value; std::uint8_t before; std::uint8_t after; };
  // 20 must become 15: plain masking would give 4 and so 0x40 instead of 0xF0.
  const Case cases[] = {
      {true, 0x3, 0xA5, 0x35}, {false, 0x3, 0xA5, 0xA3},
      {true, 20, 0x00, 0xF0},  {false, 20, 0x00, 0x0F},
      {true, 0, 0xFF, 0x0F},   {false, 255, 0x12, 0x1F},
  };
  for (const Case& c : cases) {
    std::uint8_t b = c.before;
    SetNibble(c.high, c.value, b);
    EXPECT_EQ(b, c.after) << (c.high ? "high " : "low ") << int(c.value);
  }
}

TEST(ByteOps, HexDigitsBothWays) {
  const std::string digits = "0123456789ABCDEF";
  for (std::uint8_t v = 0; v < 16; ++v) {
    EXPECT_EQ(HexDigit(v), digits[v]);
    EXPECT_EQ(HexDigitValue(digits[v]), v);
  }
}

TEST(ByteOps, HexTextToByteKeepsTheLastTwoDigits) {
  struct Case { const char* text; std::uint8_t value; };
  // "123" keeps 0x23, which is 35; empty text gives 0.
  const Case cases[] = {{"", 0}, {"7", 7}, {"1A", 26}, {"FF", 255}, {"123", 35}, {"FFFF01", 1}};
  for (const Case& c : cases) EXPECT_EQ(HexTextToByte(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace px3

#include "config/frequency.h"

#include <gtest/gtest.h>

#include "image/band_table.h"

namespace px3 {
namespace {

constexpr std::uint8_t kNoTypeYet = 0xFF;

TypeAndCode BandOfType(std::uint8_t type) {
  TypeAndCode band;
  SetBandValues(type, band);
  return band;
}

TEST(ParseFrequency, AgainstTheBandAndGridsOfEachType) {
  struct Case {
    std::uint8_t type;
    const char* text;
    bool valid;
    std::uint16_t hundredKHz = 0, remainder = 0;
  };
  const Case cases[] = {
      // VE40: 30 to 45 MHz, grids of 5 and 6.25 kHz.
      {kVE40, "31.005", true, 310, 50},
      {kVE40, "31,005", true, 310, 50},       // a comma is a point
      {kVE40, "31.0125", true, 310, 125},     // 12.5 kHz, on the 6.25 kHz grid
      {kVE40, "31.0025", false},              // 2.5 kHz: on neither grid
      {kVE40, "31.00500", true, 310, 50},     // a fifth decimal of 0 is accepted
      {kVE40, "31.00501", false},             // a non-zero fifth decimal is not
      {kVE40, "31.00625", false},             // even when the grid would take it
      {kVE40, "30", true, 300, 0},            // band start
      {kVE40, "44.995", true, 449, 950},
      {kVE40, "45", false},                   // band end excluded
      {kVE40, "29.9", false},
      // VU80: 68 to 88 MHz.
      {kVU80, "68", true, 680, 0},
      {kVU80, "87.9875", true, 879, 875},     // 8750 = 14 x 625
      {kVU80, "88", false},
      {kVU80, "75.001", false},               // 100 Hz off every grid
      {kVU80, "75.1.2", false},               // second point
      {kVU80, "75,1.2", false},               // a comma makes a second point too
      {kVU80, ".5", false},                   // no whole MHz: 0, out of band
      // ZA160: 136 to 220 MHz, grids of 10 and 6.25 kHz.
      {kZA160, "156,525", true, 1565, 250},
      {kZA160, "156.5125", true, 1565, 125},
      {kZA160, "136", true, 1360, 0},
      {kZA160, "156.", true, 1560, 0},
      {kZA160, "00000156", true, 1560, 0},   // leading zeros count for nothing
      {kZA160, "219.99", true, 2199, 900},
      {kZA160, "219.9999", false},
      {kZA160, "156.505", false},             // 5 kHz is not a ZA160 grid
      {kZA160, "220", false},
      {kZA160, "135.9", false},
      {kZA160, "156.5.2", false},
      {kZA160, "99999999", false},            // taken in full, not cut to 16 bits
      {kZA160, "65692", false},               // 65692 mod 65536 = 156 would be in band
      // RI450: 330 to 512 MHz, grids of 10 and 12.5 kHz.
      {kRI450, "440.0125", true, 4400, 125},
      {kRI450, "511.9875", true, 5119, 875},  // 8750 = 7 x 1250
      {kRI450, "330", true, 3300, 0},
      {kRI450, "440.005", false},
      {kRI450, "440.00625", false},
      {kRI450, "512", false},
      // Before any known type every entry is refused.
      {kNoTypeYet, "156.525", false},
      {kNoTypeYet, "0", false},
      // Texts the editor would not let through are refused, not misread.
      {kZA160, "", false},
      {kZA160, ".", false},
      {kZA160, "15a", false},
      {kZA160, "156.5x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " \"" << c.text << "\"");
    const ParsedFrequency got = ParseFrequency(c.text, BandOfType(c.type));
    EXPECT_EQ(got.valid, c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(got.hundredKHz, c.hundredKHz);
    EXPECT_EQ(got.remainder, c.remainder);
  }
}

TEST(ParseFrequency, TypeFourKeepsTheBandOfTheLastKnownType) {
  TypeAndCode band = BandOfType(kRI450);
  SetBandValues(4, band);
  EXPECT_TRUE(ParseFrequency("440.0125", band).valid);
  EXPECT_FALSE(ParseFrequency("156.525", band).valid);
}

TEST(FrequencyText, CommaAfterTheMHzAndThreeDigitsOfRemainder) {
  EXPECT_EQ(FrequencyText(1565, 250), "156,5250");
  EXPECT_EQ(FrequencyText(1565, 50), "156,5050");
  EXPECT_EQ(FrequencyText(310, 50), "31,0050");
  EXPECT_EQ(FrequencyText(1360, 0), "136,0000");
  EXPECT_EQ(FrequencyText(5119, 875), "511,9875");
  EXPECT_EQ(FrequencyText(1565, 6553), "156,56553");  // as decoded from a word 0xFFFF
}

}  // namespace
}  // namespace px3

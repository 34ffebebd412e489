/*
 * Checks what a radio type sets and the frequency tests that rely on it. Selecting a type fills a
 * TypeAndCode with band limits, as numbers in MHz and as text, and with two tuning steps. InBand
 * then reads the limits and OnGrid the steps, so a type has to be set before either accepts a
 * frequency. The access code sits in the same structure but changes through its own checked entry.
 */
#include "config/radio_type.h"

#include <gtest/gtest.h>

#include "image/band_table.h"
#include "platform/text/cp437.h"
#include "config/frequency_grid.h"

namespace px3 {
namespace {

TEST(RadioType, BandTable) {
  struct Row {
    std::uint8_t type;
    const char* name;
    std::uint16_t low, high;
    const char *lowText, *highText;
    std::uint16_t stepA, stepB;
  };
  const Row rows[] = {
      {0, "PX  40", 30, 45, "30", "45", 500, 625},
      {1, "PX  80", 68, 88, "68", "88", 500, 625},
      {2, "PX 160", 136, 220, "136", "220", 1000, 625},
      {3, "PX 450", 330, 512, "330", "512", 1000, 1250},
  };
  for (const Row& r : rows) {
    TypeAndCode t;
    // The choice counts from 1 and the stored type from 0: choice 3 gives type 2, the 136 to 220
    // band.
    SelectRadioType(r.type + 1, t);
    EXPECT_EQ(t.radioType, r.type);
    EXPECT_EQ(RadioTypeName(t.radioType), r.name);
    EXPECT_EQ(t.bandLowMHz, r.low);
    EXPECT_EQ(t.bandHighMHz, r.high);
    EXPECT_EQ(t.bandLowText, r.lowText);
    EXPECT_EQ(t.bandHighText, r.highText);
    EXPECT_EQ(t.frequencyStepA, r.stepA);
    EXPECT_EQ(t.frequencyStepB, r.stepB);
  }
}

TEST(RadioType, UnknownTypesKeepTheLastBand) {
  TypeAndCode t;
  // A known band is loaded first, so that a type outside 0 to 3 has values it could wrongly
  // overwrite.
  SetBandValues(kRI450, t);
  for (int type : {4, 9, 255}) {
    SetBandValues(static_cast<std::uint8_t>(type), t);
    EXPECT_EQ(RadioTypeName(static_cast<std::uint8_t>(type)), "PX XXX");
    EXPECT_EQ(t.bandLowMHz, 330) << type;
    EXPECT_EQ(t.bandHighText, "512") << type;
    EXPECT_EQ(t.frequencyStepB, 1250) << type;
  }
}

TEST(RadioType, WindowLines) {
  TypeAndCode t;
  t.radioType = kZA160;
  t.accessCode = "12345678";
  const auto lines = TypeAndCodeLines(t);
  EXPECT_EQ(lines[0], "Type du poste : PX 160");
  EXPECT_EQ(lines[1], std::string("Code d'accès  : 12345678"_cp));
}

TEST(RadioType, AccessCodeEntryNeedsEightDigits) {
  TypeAndCode t;
  t.accessCode = "00000000";
  // The last two have eight characters, so it is the letter and the space that get them refused.
  for (const char* refused : {"", "1234567", "123456789", "1234567a", "1234 678"}) {
    EXPECT_FALSE(ApplyAccessCodeEntry(refused, t)) << refused;
    EXPECT_EQ(t.accessCode, "00000000");
  }
  EXPECT_TRUE(ApplyAccessCodeEntry("40718253", t));
  EXPECT_EQ(t.accessCode, "40718253");
}

TEST(FrequencyGrid, BandAndGridOfTheType) {
  TypeAndCode za160, ri450, none;
  SetBandValues(kZA160, za160);
  SetBandValues(kRI450, ri450);
  EXPECT_TRUE(InBand(156, za160));
  // Offsets count in units of 10 Hz. Fitting one of the two steps is enough: 2500 is not a
  // multiple of 1000 but is 4 x 625.
  EXPECT_TRUE(OnGrid(2500, za160));  // 156.525 MHz: 25 kHz
  EXPECT_TRUE(InBand(136, za160));
  EXPECT_FALSE(InBand(220, za160)) << "the band end is excluded";
  EXPECT_FALSE(InBand(230, za160));
  EXPECT_TRUE(OnGrid(1250, ri450));  // 440.0125 MHz
  EXPECT_FALSE(OnGrid(500, ri450));  // 440.005 MHz
  EXPECT_TRUE(OnGrid(0, ri450));
  EXPECT_FALSE(InBand(0, none));
  EXPECT_FALSE(OnGrid(0, none)) << "no type chosen: nothing is on the grid";
  EXPECT_FALSE(OnGrid(2500, none));
}

}  // namespace
}  // namespace px3

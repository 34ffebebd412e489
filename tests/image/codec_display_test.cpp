/*
 * Checks the translation between nine display bytes and two layouts of 16 cells, standard and
 * telephone. The first five bytes hold a start cell in each nibble, and the last four hold the
 * lengths of C, A, R and a. Decoding places symbols in a fixed order, so later ones can hide
 * earlier ones; encoding searches the finished layouts for the first cell of each symbol. Tests
 * that go both ways therefore use layouts where hidden symbols still give the same bytes.
 */
#include "image/codec_display.h"

#include <gtest/gtest.h>

#include "display_letters.h"

#include <array>
#include <string>

#include "image/codec.h"

namespace px3 {
namespace {

// Layouts written one character per cell: the symbol's own letter, '^' for
// field strength, 'v' for call in progress and a blank for the space.
using testing::Cells;
using testing::kLetters;
using testing::Layout;

// Bytes 0x013 to 0x01B.
using DisplayBytes = std::array<std::uint8_t, 9>;

// Bytes outside the nine get the rest value, which lets a test notice writes beyond the display
// area.
EepromImage WithDisplayBytes(const DisplayBytes& bytes, std::uint8_t rest = 0x00) {
  EepromImage image;
  image.fill(rest);
  for (std::size_t i = 0; i < bytes.size(); ++i) image[kDisplayStartIndex + i] = bytes[i];
  return image;
}

DisplayBytes DisplayBytesOf(const EepromImage& image) {
  DisplayBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = image[kDisplayStartIndex + i];
  return bytes;
}

// Symbol numbers start at 1, the array at 0.
std::uint8_t LengthOf(const RadioConfig& config, int k) {
  return config.display.displaySymbols[static_cast<std::size_t>(k - 1)].length;
}

struct DecodeCase {
  const char* name;
  DisplayBytes bytes;
  const char* standard;
  const char* telephone;
};

TEST(DisplayCodec, StartCellsAndLengthsRebuildBothLayouts) {
  const DecodeCase cases[] = {
      {"the worked example: field strength and call in progress absent",
       {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2},
       "MMMAAA R CCHK   ",
       "MMMIaa R CCHK   "},
      {"field strength and call in progress on their own cells",
       {0x0C, 0x37, 0x9B, 0xEF, 0x34, 2, 3, 1, 2},
       "MMMAAA R CCHK ^v",
       "MMMIaa R CCHK ^v"},
      {"later placements overwrite earlier ones: A over M, H over C",
       {0x0F, 0x1E, 0x45, 0x0F, 0x7C, 3, 2, 1, 1},
       "MAA CHC       RK",
       "M   CHCI    a RK"},
      {"symbols running past cell 16 are cut there",
       {0x04, 0x6D, 0xF3, 0x04, 0x5D, 200, 255, 9, 200},
       "MMMHK AAAAAAARRC",
       "MMMHKI       aaa"},
      {"zero lengths place nothing",
       {0x09, 0x00, 0x0A, 0x09, 0x33, 0, 0, 0, 0},
       "MMM      KH     ",
       "MMMI     KH     "},
  };
  for (const DecodeCase& c : cases) {
    RadioConfig config;
    DecodeImage(WithDisplayBytes(c.bytes), config);
    EXPECT_EQ(Cells(config.display.standardDisplay), c.standard) << c.name;
    EXPECT_EQ(Cells(config.display.telephoneDisplay), c.telephone) << c.name;
    EXPECT_EQ(LengthOf(config, kSymbolChannel), c.bytes[5]) << c.name;
    EXPECT_EQ(LengthOf(config, kSymbolCallCode), c.bytes[6]) << c.name;
    EXPECT_EQ(LengthOf(config, kSymbolRelayCode), c.bytes[7]) << c.name;
    EXPECT_EQ(LengthOf(config, kSymbolSubscriber), c.bytes[8]) << c.name;
  }
}

TEST(DisplayCodec, DecodingMarksTheFourVariableSymbolsPlacedAndLeavesTheOthers) {
  RadioConfig config;
  // All marks start false except one, so the loop can see both a false and a true mark left alone.
  // The channel length in these bytes is 0, and the symbol must still be marked placed.
  for (DisplaySymbol& s : config.display.displaySymbols) s.placed = false;
  config.display.displaySymbols[kSymbolHorn - 1].placed = true;
  DecodeDisplay(WithDisplayBytes({0x0C, 0x37, 0x9B, 0x0C, 0x34, 0, 3, 1, 2}), config);
  for (int k = 1; k <= kDisplaySymbolCount; ++k) {
    const bool variable = k == kSymbolChannel || k == kSymbolCallCode ||
                          k == kSymbolRelayCode || k == kSymbolSubscriber;
    EXPECT_EQ(config.display.displaySymbols[static_cast<std::size_t>(k - 1)].placed,
              variable || k == kSymbolHorn)
        << "symbol " << k;
  }
}

TEST(DisplayCodec, TheWorkedExampleEncodesBackToItsNineBytes) {
  const DisplayBytes bytes = {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2};
  RadioConfig config;
  DecodeDisplay(WithDisplayBytes(bytes), config);
  // The nine bytes start at zero, so the expected values can only come from the encoder.
  EepromImage image = WithDisplayBytes({}, 0xFF);
  EncodeDisplay(config, image);
  EXPECT_EQ(DisplayBytesOf(image), bytes);
}

TEST(DisplayCodec, FieldStrengthAndCallInProgressSurviveARoundTripInEveryCell) {
  // A symbol that is hidden or missing encodes as 15, which is also cell 16. In the last row ^
  // covers K there: K is not found and gives 15, and the absent v copies that nibble, so 0x0F and
  // 0xFF both return.
  const DecodeCase cases[] = {
      {"field strength in cell 16, over the loudspeaker",
       {0x01, 0xFF, 0xFF, 0xF1, 0xFF, 0, 0, 0, 0},
       "MKM            ^",
       "MKM            I"},
      {"call in progress in cell 16",
       {0x01, 0xFF, 0xFF, 0x0F, 0xFF, 0, 0, 0, 0},
       "MKM            v",
       "MKM            I"},
      {"both absent: the nibbles of M and K",
       {0x01, 0xFF, 0xFF, 0x01, 0xFF, 0, 0, 0, 0},
       "MKM            H",
       "MKM            I"},
      {"K in cell 16 overwritten by field strength",
       {0x0F, 0xFF, 0xF6, 0xFF, 0x5F, 0, 0, 0, 0},
       "MMM   H        ^",
       "MMM  IH        ^"},
  };
  for (const DecodeCase& c : cases) {
    RadioConfig config;
    DecodeDisplay(WithDisplayBytes(c.bytes), config);
    EXPECT_EQ(Cells(config.display.standardDisplay), c.standard) << c.name;
    EXPECT_EQ(Cells(config.display.telephoneDisplay), c.telephone) << c.name;
    EepromImage image = WithDisplayBytes({}, 0xA5);
    EncodeDisplay(config, image);
    EXPECT_EQ(DisplayBytesOf(image), c.bytes) << c.name;
  }
}

struct EncodeCase {
  const char* name;
  const char* standard;
  const char* telephone;
  std::array<std::uint8_t, 4> lengths;  // C, A, R, a
  DisplayBytes bytes;
};

TEST(DisplayCodec, LayoutsEncodeToTheFirstCellOfEachSymbol) {
  // In the second row M starts at 1 and K at 6, giving 0x16, while ^ at 0 and v at 4 give 0x04.
  // With nothing placed every nibble is 15, yet the lengths are still written as they stand.
  const EncodeCase cases[] = {
      {"no call code: 15 in the high nibble of 0x014",
       "MMMR CCHK       ", "MMMIaaR CCHK    ", {2, 0, 1, 2},
       {0x08, 0xF3, 0x57, 0x08, 0x34, 2, 0, 1, 2}},
      {"field strength and call in progress present",
       "^MMMvHK         ", "^MMMvHKI        ", {0, 0, 0, 0},
       {0x16, 0xFF, 0xF5, 0x04, 0x7F, 0, 0, 0, 0}},
      {"a symbol on several cells gives its first one",
       "HK MMM  CCRRAAA ", "HK MMM  CCRRIa  ", {2, 3, 2, 1},
       {0x31, 0xCA, 0x80, 0x31, 0xCD, 2, 3, 2, 1}},
      {"nothing placed at all",
       "                ", "                ", {7, 8, 9, 10},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 7, 8, 9, 10}},
  };
  for (const EncodeCase& c : cases) {
    RadioConfig config;
    config.display.standardDisplay = Layout(c.standard);
    config.display.telephoneDisplay = Layout(c.telephone);
    auto& symbols = config.display.displaySymbols;
    symbols[kSymbolChannel - 1].length = c.lengths[0];
    symbols[kSymbolCallCode - 1].length = c.lengths[1];
    symbols[kSymbolRelayCode - 1].length = c.lengths[2];
    symbols[kSymbolSubscriber - 1].length = c.lengths[3];
    EepromImage image = WithDisplayBytes({}, 0xA5);
    EncodeDisplay(config, image);
    EXPECT_EQ(DisplayBytesOf(image), c.bytes) << c.name;
    // The bytes just before and after the nine must keep their filler.
    EXPECT_EQ(image[kDisplayStartIndex - 1], 0xA5) << c.name;
    EXPECT_EQ(image[kDisplayLengthIndex + 4], 0xA5) << c.name;
  }
}

}  // namespace
}  // namespace px3

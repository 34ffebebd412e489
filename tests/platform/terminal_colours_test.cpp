#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace px3 {
namespace {

TEST(TerminalColours, PcColoursTakeTheirAnsiNumbers) {
  // black blue green cyan red magenta brown grey, then the bright eight
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColours, SchemeFollowsWhatTheTerminalCanDo) {
  struct Case {
    bool hasColours;
    int colours, pairs;
    ColourDepth depth;
    bool defaultPair;
  } cases[] = {
      {true, 256, 65536, ColourDepth::kSixteen, false},  // xterm-256color
      {true, 16, 256, ColourDepth::kSixteen, false},
      {true, 8, 64, ColourDepth::kEight, true},  // linux console, xterm, screen
      {true, 8, 256, ColourDepth::kEight, false},
      {true, 16, 64, ColourDepth::kEight, true},  // too few pairs for 16 x 8
      {false, 256, 65536, ColourDepth::kMonochrome, false},
      {true, 2, 2, ColourDepth::kMonochrome, false},
      {true, 8, 32, ColourDepth::kMonochrome, false},
  };
  for (const Case& c : cases) {
    ColourScheme s = ChooseColourScheme(c.hasColours, c.colours, c.pairs);
    EXPECT_EQ(s.depth, c.depth) << c.colours << " colours, " << c.pairs << " pairs";
    EXPECT_EQ(s.greyOnBlackIsDefaultPair, c.defaultPair) << c.colours << " colours, " << c.pairs;
  }
}

// Every attribute must show its own foreground and background, through a
// pair that fits the terminal's pair count.
void CheckEveryAttribute(const ColourScheme& scheme, int pairLimit) {
  std::map<int, PairDefinition> defined;
  for (const PairDefinition& p : ColourPairs(scheme)) {
    EXPECT_GT(p.pair, 0);
    EXPECT_LT(p.pair, pairLimit);
    EXPECT_TRUE(defined.emplace(p.pair, p).second) << "pair " << p.pair << " defined twice";
  }
  const bool sixteen = scheme.depth == ColourDepth::kSixteen;
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x0F;
    const int bg = (a >> 4) & 0x07;  // the blink bit is no colour
    const CellStyle style = StyleForAttribute(static_cast<std::uint8_t>(a), scheme);
    EXPECT_FALSE(style.reverse) << "attribute " << a;
    EXPECT_EQ(style.bold, !sixteen && fg >= 8) << "attribute " << a;
    if (style.pair == 0) {
      EXPECT_TRUE(scheme.greyOnBlackIsDefaultPair && (fg & 7) == 7 && bg == 0) << "attribute " << a;
      continue;
    }
    ASSERT_TRUE(defined.count(style.pair)) << "attribute " << a << " uses undefined pair";
    const PairDefinition& p = defined[style.pair];
    EXPECT_EQ(p.foreground, TerminalColour(sixteen ? fg : fg & 7)) << "attribute " << a;
    EXPECT_EQ(p.background, TerminalColour(bg)) << "attribute " << a;
  }
}

TEST(TerminalColours, SixteenColoursGiveEachAttributeItsPair) {
  CheckEveryAttribute({ColourDepth::kSixteen, false}, 129);
  EXPECT_EQ(ColourPairs({ColourDepth::kSixteen, false}).size(), 128u);
}

TEST(TerminalColours, EightColoursShowBrightForegroundsAsBold) {
  CheckEveryAttribute({ColourDepth::kEight, false}, 65);
}

TEST(TerminalColours, SixtyFourPairsFitWithGreyOnBlackAsTheDefaultPair) {
  CheckEveryAttribute({ColourDepth::kEight, true}, 64);
  EXPECT_EQ(ColourPairs({ColourDepth::kEight, true}).size(), 63u);
}

TEST(TerminalColours, MonochromeUsesReverseForLightBackgroundsAndBoldForBrightText) {
  const ColourScheme mono{};
  struct Case {
    std::uint8_t attr;
    bool bold, reverse;
  } cases[] = {
      {0x07, false, false},  // normal text
      {0x70, false, true},   // highlight bar, alerts (background 15 is grey)
      {0x0F, true, false},   // first letters
      {0x7F, true, false},   // white on grey: text still brighter
      {0x08, false, false},  // dark grey is dim
      {0x1E, true, false},   // yellow on blue
      {0x30, false, true},   // black on cyan
      {0xF0, false, true},   // blink bit ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleForAttribute(c.attr, mono), (CellStyle{0, c.bold, c.reverse}))
        << "attribute " << int(c.attr);
  }
  EXPECT_TRUE(ColourPairs(mono).empty());
}

}  // namespace
}  // namespace px3

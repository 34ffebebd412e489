#include "platform/terminal/terminal_colours.h"

#include <array>

namespace px3 {
namespace {

// PC colour -> ANSI colour, for the dim eight; the bright ones add 8 in both.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Rough brightness of the PC colours, for a terminal without colours.
constexpr std::array<int, 16> kBrightness = {0, 1, 4, 5, 2, 3, 4, 8,
                                             3, 5, 10, 11, 6, 7, 12, 15};

constexpr int kLightGrey = 7;
constexpr int kBlack = 0;

int Foreground(std::uint8_t attribute) { return attribute & 0x0F; }
// The blink bit is not a colour: backgrounds are taken modulo 8.
int Background(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }

}  // namespace

ColourScheme ChooseColourScheme(bool hasColours, int colours, int pairs) {
  if (!hasColours || colours < 8) return {};
  if (colours >= 16 && pairs >= 16 * 8 + 1) return {ColourDepth::kSixteen, false};
  if (pairs >= 8 * 8 + 1) return {ColourDepth::kEight, false};
  if (pairs >= 8 * 8) return {ColourDepth::kEight, true};
  return {};
}

int TerminalColour(int pcColour) {
  const int c = pcColour & 0x0F;
  return kPcToAnsi[static_cast<std::size_t>(c & 7)] + (c & 8);
}

namespace {

// Pair number of a (foreground, background) combination; the foreground is
// 0-15 on 16 colours and 0-7 on 8.
int PairNumber(int fg, int bg, const ColourScheme& scheme) {
  if (scheme.depth == ColourDepth::kSixteen) return 1 + bg * 16 + fg;
  if (!scheme.greyOnBlackIsDefaultPair) return 1 + bg * 8 + fg;
  // 64 pairs: grey on black takes pair 0 and black on black its number 7.
  if (fg == kLightGrey && bg == kBlack) return 0;
  if (fg == kBlack && bg == kBlack) return kLightGrey;
  return bg * 8 + fg;
}

}  // namespace

std::vector<PairDefinition> ColourPairs(const ColourScheme& scheme) {
  std::vector<PairDefinition> pairs;
  if (scheme.depth == ColourDepth::kMonochrome) return pairs;
  const int foregrounds = scheme.depth == ColourDepth::kSixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < foregrounds; ++fg) {
      const int pair = PairNumber(fg, bg, scheme);
      if (pair != 0) pairs.push_back({pair, TerminalColour(fg), TerminalColour(bg)});
    }
  }
  return pairs;
}

CellStyle StyleForAttribute(std::uint8_t attribute, const ColourScheme& scheme) {
  const int fg = Foreground(attribute);
  const int bg = Background(attribute);
  switch (scheme.depth) {
    case ColourDepth::kSixteen:
      return {PairNumber(fg, bg, scheme), false, false};
    case ColourDepth::kEight:
      return {PairNumber(fg & 7, bg, scheme), fg >= 8, false};
    case ColourDepth::kMonochrome:
      break;
  }
  // Without colours: a background lighter than the text is reverse video
  // (the highlight bars of menus, alerts); bright text is bold. Dark grey
  // counts as dim.
  const int fgLight = kBrightness[static_cast<std::size_t>(fg)];
  const int bgLight = kBrightness[static_cast<std::size_t>(bg)];
  return {0, fg >= 9, bgLight > fgLight};
}

}  // namespace px3

#pragma once
// How PC text attributes (background * 16 + foreground; foreground 0-15,
// background 0-7) look on a terminal, as pure functions of what the terminal
// can do. The PC order of colours is black, blue, green, cyan, red, magenta,
// brown, light grey, then the bright eight; the terminal (ANSI) order is
// black, red, green, yellow, blue, magenta, cyan, white.
#include <cstdint>
#include <vector>

namespace px3 {

enum class ColourDepth {
  kMonochrome,  // no colours: attributes become bold and reverse video
  kEight,       // 8 colours: bright foregrounds are the dim colour in bold
  kSixteen,     // 16 or more colours: all 16 foregrounds
};

struct ColourScheme {
  ColourDepth depth = ColourDepth::kMonochrome;
  // With exactly 64 colour pairs one combination must use pair 0, the
  // terminal's own colours: light grey on black, which is what a terminal
  // of 8 colours shows by default.
  bool greyOnBlackIsDefaultPair = false;
};

// What curses reports: has_colors(), COLORS and COLOR_PAIRS.
ColourScheme ChooseColourScheme(bool hasColours, int colours, int pairs);

// Terminal colour number (0-15) of a PC colour (0-15).
int TerminalColour(int pcColour);

// A colour pair to define with init_pair before drawing.
struct PairDefinition {
  int pair;
  int foreground;  // terminal colour numbers
  int background;
};
std::vector<PairDefinition> ColourPairs(const ColourScheme& scheme);

// The look of one attribute: the colour pair (0 on a monochrome terminal)
// and the video attributes to add.
struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle StyleForAttribute(std::uint8_t attribute, const ColourScheme& scheme);

}  // namespace px3

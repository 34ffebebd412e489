#pragma once
// The shared colour constants every window and menu takes its colours from.
// The user's colour file replaces most of them; a monochrome screen gets the
// monochrome values.
#include <cstdint>

namespace px3 {

// Colours of a menu or list: normal, active (highlighted) and first letter.
struct ColourSet {
  std::uint8_t normalBackground, normalForeground;
  std::uint8_t activeBackground, activeForeground;
  std::uint8_t firstLetterBackground, firstLetterForeground;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

struct HintColours {
  std::uint8_t normalBackground, normalForeground;
  std::uint8_t keyBackground, keyForeground;
  friend bool operator==(const HintColours&, const HintColours&) = default;
};

struct FileListColours {
  std::uint8_t windowBackground, windowForeground;
  std::uint8_t selectedBackground, selectedForeground;
  friend bool operator==(const FileListColours&, const FileListColours&) = default;
};

struct AlertColours {
  std::uint8_t background, foreground;
  friend bool operator==(const AlertColours&, const AlertColours&) = default;
};

// Tone colours are given foreground first.
struct ToneColours {
  std::uint8_t foreground, background;
  friend bool operator==(const ToneColours&, const ToneColours&) = default;
};

struct Palette {
  ColourSet menuColours{1, 14, 5, 14, 1, 11};
  ColourSet listColours{2, 14, 5, 14, 2, 11};
  HintColours hintColours{1, 14, 1, 11};
  FileListColours fileListColours{15, 0, 5, 14};
  AlertColours alertColours{12, 15};
  ToneColours variableToneColours{15, 2};
  ToneColours fixedToneColours{15, 4};
  std::uint8_t symbolColour = 6;

  static Palette Defaults() { return {}; }
  static Palette Monochrome() {
    Palette p;
    p.menuColours = {0, 7, 7, 0, 0, 15};
    p.listColours = {0, 7, 7, 0, 0, 15};
    p.hintColours = {0, 7, 0, 15};
    p.fileListColours = {0, 7, 15, 0};
    p.alertColours = {15, 0};
    p.variableToneColours = {15, 0};
    p.fixedToneColours = {0, 15};
    p.symbolColour = 15;
    return p;
  }
  friend bool operator==(const Palette&, const Palette&) = default;
};

}  // namespace px3

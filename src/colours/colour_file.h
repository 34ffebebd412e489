#pragma once
// The user's colour scheme and its file COULEUR.3PX: 22 decimal numbers, one
// a line, lines ended by CR LF, in the order menuColours (6), listColours
// (6), hintColours (4), fileListColours (4), alert background, alert
// foreground.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tui/palette.h"

namespace px3 {

inline constexpr const char* kColourFileName = "COULEUR.3PX";
inline constexpr std::size_t kColourSchemeSize = 22;

// The persisted colour constants, in file order.
using ColourScheme = std::array<std::uint8_t, kColourSchemeSize>;

ColourScheme SchemeOf(const Palette& palette);
void ApplyScheme(const ColourScheme& scheme, Palette& palette);

// The file text of a scheme.
std::string FormatColourText(const ColourScheme& scheme);
// A scheme from the text of a colour file: exactly 22 lines, each a decimal
// number from 0 to 255 (blanks around it and empty lines after the last are
// allowed). Anything else is no scheme at all, so a damaged file cannot
// leave the screen black on black.
std::optional<ColourScheme> ParseColourText(std::string_view text);

// Replaces the colour constants with those of the colour file in
// `directory`; a file missing, not a regular file or malformed leaves them
// as they are. Saving, with its alert, is in colour_save.h.
void LoadColours(const std::filesystem::path& directory, Palette& palette);

}  // namespace px3

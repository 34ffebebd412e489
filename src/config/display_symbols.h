#pragma once
// The display symbols as the other areas change them: the lengths that the
// variable tones of the call, relay and subscriber sequences give, and the
// channel symbol that the highest present channel decides. Also the texts
// under which the symbols are offered in the construction lists.
#include <array>
#include <string>

#include "image/radio_config.h"

namespace px3 {

DisplaySymbol& SymbolOf(DisplayConfig& display, int k);  // k = 1..11
const DisplaySymbol& SymbolOf(const DisplayConfig& display, int k);

// Symbol k (5, 6 or 11) takes as many cells as there are true flags among
// the first `count` (0..5); it must be placed exactly when it takes a cell.
// A new length rebuilds the layouts (RebuildLayouts).
void SetSymbolLength(DisplayConfig& display, int k, const std::array<bool, 5>& flags, int count);

// Makes both layouts what a save and a load would make of them, so that the
// next save writes what any later load and save would. A layout's cells
// describe a symbol only through its first cell and its length: after a
// length changed under a layout (a symbol left with no cell, or one
// running over its neighbour), the cells are read back as the file would
// give them. The lengths and placed flags stay as they are.
void RebuildLayouts(DisplayConfig& display);

// With `highestChannel` the highest present channel (0 when none): the
// channel symbol is mandatory when a channel exists, and channelDigits is
// the number of digits that channel needs.
void SetChannelSymbol(RadioConfig& config, int highestChannel);

// Channel `channel` (1..18) made present or absent; the channel symbol and
// channelDigits follow at once (SetChannelSymbol of the highest present).
void SetChannelPresence(RadioConfig& config, int channel, bool present);

// The list text of symbol k: its name padded so that its character stands
// in the last column.
std::string SymbolItemText(int k);

// The character shown for a cell; a cell holding no known symbol shows blank.
char CellCharacter(const DisplayConfig& display, std::uint8_t symbol);
// The characters of the first `count` cells of a layout.
std::string LayoutText(const DisplayConfig& display, const DisplayLayout& cells, int count);

}  // namespace px3

#pragma once
// Codec steps of the display: the start cells of the symbols as nibbles of
// 0x013-0x017 (cell number - 1) and the lengths of the variable-length
// symbols in 0x018-0x01B.
#include <cstddef>

#include "image/eeprom_image.h"
#include "image/image_map.h"
#include "image/radio_config.h"

namespace px3 {

// Rebuilds both layouts from the start cells and lengths, then sets the
// lengths and placed flags of "C", "A", "R" and "a". A symbol that would run
// past the last cell is cut there.
void DecodeDisplay(const EepromImage& image, RadioConfig& config);

// Writes the first cell of each symbol (15 for a symbol absent from its
// layout) and the four lengths.
void EncodeDisplay(const RadioConfig& config, EepromImage& image);

}  // namespace px3

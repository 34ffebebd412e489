#pragma once
// The bits of an image that no field owns: those that encoding a
// configuration leaves as the image held them. Which they are depends on the
// configuration (an absent channel leaves the lower words of its frequencies,
// "no remote control" leaves bit 1 of 0x01C...). The lower word of a present
// channel's frequency that has no 100 kHz word counts among them too: it is
// written back as it was read, and no value shows it.
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3::fields {

// Bit set: encoding `config` does not write the bit.
EepromImage UnownedMask(const RadioConfig& config);

}  // namespace px3::fields

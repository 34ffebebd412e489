#pragma once
// Whether the configuration on screen would be lost by quitting: it is
// compared, encoded, with the one last loaded, saved, read from the set or
// programmed into it, so no editing screen has to mark its changes.
#include "image/codec.h"
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

class KeptConfiguration {
 public:
  KeptConfiguration(const EepromImage& image, const RadioConfig& config)
      : image_(image), config_(config) {}

  // The configuration as it is now is kept somewhere.
  void Keep() { kept_ = Encoded(); }
  bool Changed() const { return Encoded() != kept_; }

 private:
  // What saving would write: the image with the configuration encoded in.
  EepromImage Encoded() const {
    EepromImage encoded = image_;
    EncodeImage(config_, encoded);
    return encoded;
  }

  const EepromImage& image_;
  const RadioConfig& config_;
  EepromImage kept_{};
};

}  // namespace px3

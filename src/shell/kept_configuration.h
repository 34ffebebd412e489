#pragma once
// Whether the configuration on screen would be lost by quitting: it is
// compared, encoded, with the one last loaded, saved, read from the set or
// programmed into it, so no editing screen has to mark its changes.
#include "config/configuration.h"
#include "image/eeprom_image.h"

namespace px3 {

class KeptConfiguration {
 public:
  explicit KeptConfiguration(const Configuration& configuration) : configuration_(configuration) {}

  // The configuration as it is now is kept somewhere.
  void Keep() { kept_ = configuration_.Encoded(); }
  bool Changed() const { return configuration_.Encoded() != kept_; }

 private:
  const Configuration& configuration_;
  EepromImage kept_{};
};

}  // namespace px3

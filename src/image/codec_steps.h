#pragma once
// The step tables behind DecodeImage and EncodeImage. Each step reads or
// writes the bytes of one area (or derives one value from another area);
// the order of the tables is the order in which the steps run.
#include "image/eeprom_image.h"
#include "image/radio_config.h"

namespace px3 {

using DecodeStepFn = void (*)(const EepromImage&, RadioConfig&);
using EncodeStepFn = void (*)(const RadioConfig&, EepromImage&);

// A step without a function leaves its bytes and values alone.
struct DecodeStep {
  const char* what;
  DecodeStepFn run;
};
struct EncodeStep {
  const char* what;
  EncodeStepFn run;
};

}  // namespace px3

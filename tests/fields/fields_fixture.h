#pragma once
// The shipped factory image and what a load then a save of an image gives,
// for the field tests.
#include "image/codec.h"
#include "image/config_file.h"
#include "scratch_dir.h"

namespace px3::testing {

inline EepromImage FactoryImage() {
  EepromImage image{};
  const ConfigReadResult read = ReadConfigFile(DataDir() / "PROGDEF.PX3", image);
  if (!read.ok()) throw std::runtime_error("PROGDEF.PX3: " + read.Describe());
  return image;
}

// The image the screens save after loading `file`.
inline EepromImage LoadedThenSaved(const EepromImage& file) {
  RadioConfig config;
  DecodeImage(file, config);
  EepromImage saved = file;
  EncodeImage(config, saved);
  return saved;
}

}  // namespace px3::testing

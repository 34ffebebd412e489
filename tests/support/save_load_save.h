#pragma once
// A configuration saved as "Sauvegarde" saves it (encoded over the image it
// was loaded from), that file loaded, and saved again: both files' bytes,
// which must be the same.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "image/codec.h"
#include "image/config_file.h"
#include "image/radio_config.h"
#include "scratch_dir.h"

namespace px3::testing {

inline std::pair<std::string, std::string> SaveLoadSave(const RadioConfig& config,
                                                        const EepromImage& loadedFrom,
                                                        const ScratchDir& dir) {
  EepromImage image = loadedFrom;
  EncodeImage(config, image);
  EXPECT_TRUE(WriteConfigFile(dir.path() / "PREMIER.PX3", image).ok());
  EepromImage reloaded{};
  EXPECT_TRUE(ReadConfigFile(dir.path() / "PREMIER.PX3", reloaded).ok());
  RadioConfig again;
  DecodeImage(reloaded, again);
  EncodeImage(again, reloaded);
  EXPECT_TRUE(WriteConfigFile(dir.path() / "SECOND.PX3", reloaded).ok());
  return {dir.ReadFile("PREMIER.PX3"), dir.ReadFile("SECOND.PX3")};
}

}  // namespace px3::testing

#include "image/default_config.h"

#include <gtest/gtest.h>

#include "image/config_file.h"
#include "platform/stop.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

using testing::ScratchDir;

EepromImage Filled(std::uint8_t value) {
  EepromImage image;
  image.fill(value);
  return image;
}

TEST(DefaultConfig, LoadsAndDecodes) {
  ScratchDir dir;
  EepromImage stored = Filled(0);
  stored[0x136] = kVU80;
  dir.WriteFile("PROGDEF.PX3", FormatConfigText(stored));

  EepromImage image = Filled(0xFF);
  RadioConfig config;
  EXPECT_EQ(LoadDefaultConfig(dir.path(), image, config), DefaultConfigStatus::kLoaded);
  EXPECT_EQ(image, stored);
  EXPECT_EQ(config.typeAndCode.radioType, kVU80);
  EXPECT_EQ(config.typeAndCode.bandLowMHz, 68);
}

TEST(DefaultConfig, AMissingFileFailsTheStartQuietly) {
  ScratchDir dir;
  EepromImage image = Filled(0x42);
  RadioConfig config;
  EXPECT_EQ(LoadDefaultConfig(dir.path(), image, config), DefaultConfigStatus::kStartupFailed);
  EXPECT_EQ(image, Filled(0x42));
}

TEST(DefaultConfig, AnUnreadableOrIncompleteFileStopsWithTheFileAndTheReason) {
  struct Case {
    const char* what;
    void (*make)(const ScratchDir&);
    const char* reason;
  };
  const Case cases[] = {
      {"directory", [](const ScratchDir& d) { std::filesystem::create_directory(d.path() / "PROGDEF.PX3"); },
       "Is a directory"},
      {"short", [](const ScratchDir& d) { d.WriteFile("PROGDEF.PX3", "1\r\n2\r\n"); }, "only 2 of 510"},
      {"not a number", [](const ScratchDir& d) { d.WriteFile("PROGDEF.PX3", "1\r\nx\r\n"); },
       "line 2 is not a number"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    c.make(dir);
    EepromImage image = Filled(0x42);
    RadioConfig config;
    try {
      LoadDefaultConfig(dir.path(), image, config);
      ADD_FAILURE() << c.what << ": no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode(), kExitIoError) << c.what;
      const std::string what = stop.what();
      EXPECT_NE(what.find((dir.path() / "PROGDEF.PX3").string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
    EXPECT_EQ(image, Filled(0x42)) << c.what;
  }
}

}  // namespace
}  // namespace px3

#include "image/default_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "image/codec.h"
#include "image/config_file.h"
#include "platform/process/stop.h"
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
  EXPECT_EQ(ReadDefaultConfig(dir.path(), image), DefaultConfigStatus::kLoaded);
  EXPECT_EQ(image, stored);
  RadioConfig config;
  DecodeImage(image, config);
  EXPECT_EQ(config.typeAndCode.radioType, kVU80);
  EXPECT_EQ(config.typeAndCode.bandLowMHz, 68);
}

TEST(DefaultConfig, AMissingOrOddFileFailsTheStartWithTheReason) {
  struct Case {
    const char* what;
    void (*make)(const ScratchDir&);
    const char* reason;
  };
  const Case cases[] = {
      {"missing", [](const ScratchDir&) {}, "fichier ou dossier absent"},
      {"directory", [](const ScratchDir& d) { std::filesystem::create_directory(d.path() / "PROGDEF.PX3"); },
       "ce n'est pas un fichier ordinaire"},
      {"FIFO", [](const ScratchDir& d) { ASSERT_EQ(mkfifo((d.path() / "PROGDEF.PX3").c_str(), 0644), 0); },
       "ce n'est pas un fichier ordinaire"},
      {"/dev/zero", [](const ScratchDir& d) { std::filesystem::create_symlink("/dev/zero", d.path() / "PROGDEF.PX3"); },
       "ce n'est pas un fichier ordinaire"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    c.make(dir);
    EepromImage image = Filled(0x42);
    const DefaultConfigLoad load = ReadDefaultConfig(dir.path(), image);
    EXPECT_EQ(load.status, DefaultConfigStatus::kStartupFailed) << c.what;
    EXPECT_EQ(load.reason, c.reason) << c.what;
    EXPECT_EQ(load.path, dir.path() / "PROGDEF.PX3") << c.what;
    EXPECT_EQ(image, Filled(0x42)) << c.what;
  }
}

TEST(DefaultConfig, IsFoundWhateverTheLetterCaseOfItsName) {
  for (const char* name : {"progdef.px3", "ProgDef.Px3"}) {
    ScratchDir dir;
    EepromImage stored = Filled(7);
    dir.WriteFile(name, FormatConfigText(stored));
    EepromImage image = Filled(0xFF);
    const DefaultConfigLoad load = ReadDefaultConfig(dir.path(), image);
    EXPECT_EQ(load.status, DefaultConfigStatus::kLoaded) << name;
    EXPECT_EQ(load.path, dir.path() / name);
    EXPECT_EQ(image, stored) << name;
  }
}

TEST(DefaultConfig, AnUnreadableOrIncompleteFileStopsWithTheFileAndTheReason) {
  struct Case {
    const char* what;
    void (*make)(const ScratchDir&);
    const char* reason;
  };
  const Case cases[] = {
      {"short", [](const ScratchDir& d) { d.WriteFile("PROGDEF.PX3", "1\r\n2\r\n"); }, "seulement 2 lignes sur 510"},
      {"not a number", [](const ScratchDir& d) { d.WriteFile("PROGDEF.PX3", "1\r\nx\r\n"); },
       "la ligne 2 n'est pas un nombre"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    c.make(dir);
    EepromImage image = Filled(0x42);
    try {
      ReadDefaultConfig(dir.path(), image);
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

// The shipped factory configuration: it loads, is in the file's canonical
// form, and its type, code and channels go together.
#include <gtest/gtest.h>

#include "image/codec.h"
#include "image/codec_programming_mode.h"
#include "image/config_file.h"
#include "image/default_config.h"
#include "config/frequency_grid.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

using testing::DataDir;

TEST(FactoryConfig, LoadsAsAZA160WithItsCode) {
  EepromImage image{};
  RadioConfig config;
  ASSERT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
  DecodeImage(image, config);
  EXPECT_EQ(config.typeAndCode.radioType, kZA160);
  EXPECT_EQ(config.typeAndCode.accessCode, "40718253");
  EXPECT_EQ(config.typeAndCode.bandLowMHz, 136);

  testing::ScratchDir dir;
  dir.CopyDataFile(std::string(kDefaultConfigName));
  EXPECT_EQ(dir.ReadFile(std::string(kDefaultConfigName)), FormatConfigText(image));

  // Every byte is as encoding writes it back, so a save straight after the
  // start gives the factory file again.
  EepromImage reencoded = image;
  EncodeImage(config, reencoded);
  EXPECT_EQ(reencoded, image);
}

TEST(FactoryConfig, PresentChannelsAreInTheBandAndOnTheGrid) {
  EepromImage image{};
  RadioConfig config;
  ASSERT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
  DecodeImage(image, config);
  auto word = [&](std::size_t i) { return static_cast<unsigned>(image[i] << 8 | image[i + 1]); };
  int present = 0;
  for (int n = 1; n <= kChannelCount; ++n) {
    const std::size_t tx = 0x16D + 4 * (n - 1), rx = 0x1B5 + 4 * (n - 1);
    if (word(tx) == 0xFFFF && word(rx) == 0xFFFF) continue;
    ++present;
    for (std::size_t group : {tx, rx}) {
      EXPECT_TRUE(InBand(word(group) / 10, config.typeAndCode)) << "channel " << n;
      EXPECT_TRUE(OnGrid(word(group + 2), config.typeAndCode)) << "channel " << n;
    }
  }
  EXPECT_EQ(present, 4);
  EXPECT_EQ(image[0x0D9], 1) << "the preferred channel is present";
}

// The factory trains are simplified programming's: a common CCIR standard
// of 100 ms, "Appel + Signature" and the telephone interface; a pattern
// written instead is recognised again after a save and a load.
TEST(FactoryConfig, ItsProgrammingModeIsRecognisedAndSurvivesASaveAndALoad) {
  EepromImage image{};
  RadioConfig config;
  ASSERT_EQ(ReadDefaultConfig(testing::DataDir(), image), DefaultConfigStatus::kLoaded);
  DecodeImage(image, config);
  const ProgrammingMode& mode = config.programmingMode;
  EXPECT_EQ(mode.commonStandard, kCcir);
  EXPECT_EQ(mode.commonToneDuration, 10);
  EXPECT_EQ(mode.standardCallPreset, kCallThenSignature);
  EXPECT_TRUE(mode.telephonePreset);

  config.trains.sequenceTrains[0] = StandardCallTrain(kSignatureThenCall, false, true, 3, 1);
  config.trains.sequenceTrains[1] = StandardCallTrain(kSignatureThenCall, true, true, 3, 1);
  config.trains.sequenceTrains[8].inter[1] = 2;  // no longer the telephone interface
  EncodeImage(config, image);
  RadioConfig loaded;
  DecodeImage(image, loaded);
  EXPECT_EQ(loaded.programmingMode.standardCallPreset, kRelayFirst + kSignatureThenCall);
  EXPECT_FALSE(loaded.programmingMode.telephonePreset);
  EXPECT_EQ(loaded.programmingMode.commonStandard, kCcir);
}

}  // namespace
}  // namespace px3

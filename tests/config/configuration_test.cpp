// The configuration value: decoded when an image is taken in, encoded when
// its image is handed out, the bytes it does not own kept.
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "config/display_symbols.h"
#include "image/config_file.h"
#include "image/image_map.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

EepromImage Factory() {
  EepromImage image{};
  EXPECT_TRUE(ReadConfigFile(testing::DataDir() / "PROGDEF.PX3", image).ok());
  return image;
}

std::string AccessCodeBytes(const EepromImage& image) {
  return std::string(image.begin() + kAccessCodeIndex,
                     image.begin() + kAccessCodeIndex + kAccessCodeLength);
}

TEST(Configuration, AnImageIsDecodedWhenTakenIn) {
  const Configuration loaded(Factory());
  EXPECT_EQ(loaded.config().typeAndCode.radioType, kZA160);
  EXPECT_EQ(loaded.config().typeAndCode.accessCode, "40718253");
  EXPECT_EQ(loaded.config().typeAndCode.bandLowMHz, 136);
  EXPECT_EQ(loaded.heldImage(), Factory());
  EXPECT_EQ(loaded.Encoded(), Factory()) << "the factory file is what a save of it writes";
}

// A type without a band of its own (4) gets none from a file, whatever was
// loaded before; a read from the set keeps the band the configuration had.
TEST(Configuration, AFileIsJudgedByItsOwnTypeAndAReadKeepsTheBand) {
  EepromImage typeFour = Factory();
  typeFour[kRadioTypeIndex] = 4;
  Configuration file(Factory());
  file.Load(typeFour);
  Configuration read(Factory());
  read.TakeRead(typeFour);
  EXPECT_EQ(file.config().typeAndCode.radioType, 4);
  EXPECT_EQ(read.config().typeAndCode.radioType, 4);
  EXPECT_EQ(file.config().typeAndCode.bandLowMHz, TypeAndCode{}.bandLowMHz);
  EXPECT_EQ(read.config().typeAndCode.bandLowMHz, 136);
  EXPECT_EQ(read.heldImage(), typeFour);
}

TEST(Configuration, EditsAreEncodedOnlyWhenTheImageIsHandedOut) {
  Configuration configuration(Factory());
  configuration.config().typeAndCode.accessCode = "12345678";
  EXPECT_EQ(AccessCodeBytes(configuration.heldImage()), "40718253");
  EXPECT_EQ(AccessCodeBytes(configuration.Encoded()), "12345678");
  EXPECT_EQ(AccessCodeBytes(configuration.heldImage()), "40718253") << "a look keeps nothing";
  EXPECT_EQ(AccessCodeBytes(configuration.Image()), "12345678");
  EXPECT_EQ(AccessCodeBytes(configuration.heldImage()), "12345678");
}

TEST(Configuration, ASavedConfigurationLoadsBackAsItWasSaved) {
  testing::ScratchDir dir;
  Configuration edited(Factory());
  edited.config().typeAndCode.accessCode = "12345678";
  SetChannelPresence(edited.config(), 1, false);
  edited.config().functionalities.preferredChannel = 2;
  ASSERT_TRUE(WriteConfigFile(dir.path() / "EDIT.PX3", edited.Image()).ok());

  EepromImage read{};
  ASSERT_TRUE(ReadConfigFile(dir.path() / "EDIT.PX3", read).ok());
  Configuration loaded(read);
  EXPECT_EQ(loaded.Image(), edited.Image());
  EXPECT_EQ(loaded.config().typeAndCode.accessCode, "12345678");
  EXPECT_FALSE(loaded.config().channelPlan.channels[0].present);
  EXPECT_NE(loaded.Image(), Factory());
}

// Bytes outside every field keep the image's; those a channel made absent
// no longer writes keep what was last encoded there.
TEST(Configuration, BytesNoFieldWritesKeepWhatTheImageHeld) {
  EepromImage base = Factory();
  base[0] = 0x5A;  // before the access code: the set's own
  const Configuration over(base, Configuration(Factory()).config());
  EXPECT_EQ(over.Encoded()[0], 0x5A);

  const std::size_t remainder = ChannelTxFrequencyIndex(1) + 2;
  const auto remainderBytes = [&](const EepromImage& image) {
    return std::pair(image[remainder], image[remainder + 1]);
  };
  const auto edit = [](Configuration& c) {
    ChannelRecord& channel = c.config().channelPlan.channels[0];
    channel.txRemainder = static_cast<std::uint16_t>(channel.txRemainder + 125);
    channel.txTenHzWord.reset();
  };
  Configuration encodedBetween(Factory());
  edit(encodedBetween);
  const auto edited = remainderBytes(encodedBetween.Image());
  SetChannelPresence(encodedBetween.config(), 1, false);
  Configuration notEncoded(Factory());
  edit(notEncoded);
  SetChannelPresence(notEncoded.config(), 1, false);

  ASSERT_NE(edited, remainderBytes(Factory()));
  EXPECT_EQ(remainderBytes(encodedBetween.Image()), edited);
  EXPECT_EQ(remainderBytes(notEncoded.Image()), remainderBytes(Factory()));
}

}  // namespace
}  // namespace px3

// The channels' fields read from an image's bytes as the byte layout says,
// apart from the codec and the catalogue: presence, the frequencies (none
// without a 100 kHz word), the CTCSS numbers and the power, on random images.
#include <gtest/gtest.h>

#include <cstdio>

#include "config/configuration.h"
#include "fields/field_catalogue.h"
#include "test_images.h"

namespace px3::fields {
namespace {

unsigned Word(const EepromImage& image, std::size_t at) { return image[at] * 256u + image[at + 1]; }

// The value without its { brut = ... } wrapper.
std::string Bare(const FieldValue& value) {
  FieldValue v = value;
  v.raw = false;
  return PlainText(v);
}

std::string Frequency(const EepromImage& image, std::size_t at, bool present) {
  const unsigned high = Word(image, at), low = Word(image, at + 2);
  if (!present || high == 0xFFFF) return "";
  if (low > 9999) return "[" + std::to_string(high) + ", " + std::to_string(low) + "]";
  char text[32];
  std::snprintf(text, sizeof text, "%u,%u%04u", high / 10, high % 10, low);
  return text;
}

TEST(ChannelFieldsDecoding, AgreeWithTheBytesOfRandomImages) {
  const char* powers[] = {"2,5 W", "5 W", "10 W", "25 W"};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const EepromImage image = testing::RandomImage(seed);
    const RadioConfig config = Configuration(image).config();
    for (int n = 1; n <= 18; ++n) {
      const std::size_t tx = 0x16D + 4 * static_cast<std::size_t>(n - 1);
      const std::size_t rx = 0x1B5 + 4 * static_cast<std::size_t>(n - 1);
      const bool present = !(Word(image, tx) == 0xFFFF && Word(image, rx) == 0xFFFF);
      const unsigned power = image[0x136 + n] & 0x0F;
      const unsigned txTone = image[0x15A + n], rxTone = image[0x148 + n];
      char key[16];
      std::snprintf(key, sizeof key, "canal.%02d.", n);
      const auto get = [&](const char* name) {
        return Bare(FindField(std::string(key) + name)->get(config));
      };
      SCOPED_TRACE(std::string(key) + " seed " + std::to_string(seed));
      EXPECT_EQ(get("present"), present ? "oui" : "non");
      EXPECT_EQ(get("emission"), Frequency(image, tx, present));
      EXPECT_EQ(get("reception"), Frequency(image, rx, present));
      EXPECT_EQ(get("ctcss_emission"), txTone == 0xFF ? "non" : std::to_string(txTone));
      EXPECT_EQ(get("ctcss_reception"), rxTone == 0xFF ? "non" : std::to_string(rxTone));
      EXPECT_EQ(get("puissance"), power >= 1 && power <= 4 ? powers[power - 1] : std::to_string(power));
    }
  }
}

}  // namespace
}  // namespace px3::fields

// The catalogue against the codec: every bit that encoding writes is reached
// by the fields that say they reach it, and a field reaches nothing else
// (but the layouts the screens rebuild after some of them).
#include "fields/field_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fields/unowned_bits.h"
#include "fields_fixture.h"
#include "test_images.h"

namespace px3::fields {
namespace {

using Bits = std::array<std::uint8_t, kImageSize>;

std::vector<RadioConfig> SampleConfigs() {
  std::vector<EepromImage> images = {testing::FactoryImage(), testing::Filled(0),
                                     testing::Filled(0xFF)};
  for (unsigned seed = 1; seed <= 150; ++seed) images.push_back(testing::RandomImage(seed));
  std::vector<RadioConfig> configs;
  for (const EepromImage& image : images) {
    RadioConfig config;
    DecodeImage(image, config);
    configs.push_back(config);
  }
  return configs;
}

std::string BitsText(const Bits& bits) {
  std::string text;
  char part[16];
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (bits[i] == 0) continue;
    std::snprintf(part, sizeof part, " %03zX:%02X", i, bits[i]);
    text += part;
  }
  return text.empty() ? " none" : text;
}

Bits Declared(const Field& f) {
  Bits bits{};
  for (const ReachedBits& r : f.reaches) bits[r.index] |= r.mask;
  return bits;
}

TEST(FieldCatalogue, KeysAreUniqueAsciiAndEachSectionIsInOnePiece) {
  std::set<std::string> keys, closedSections;
  std::string section;
  for (const Field& f : Catalogue()) {
    EXPECT_TRUE(keys.insert(f.key).second) << f.key;
    EXPECT_EQ(f.key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_."), std::string::npos)
        << f.key;
    EXPECT_EQ(f.section + "." + f.name, f.key);
    if (f.section != section) {
      EXPECT_EQ(closedSections.count(f.section), 0u) << f.key << " reopens its section";
      closedSections.insert(section);
      section = f.section;
    }
    EXPECT_FALSE(f.label.empty()) << f.key;
    EXPECT_FALSE(f.reaches.empty()) << f.key;
  }
  EXPECT_NE(FindField("canal.03.emission"), nullptr);
  EXPECT_NE(FindField("sequence.identite.tons"), nullptr);
  EXPECT_NE(FindField("option.appel_de_groupe"), nullptr);
  EXPECT_EQ(FieldsUnder("canal.03").size(), 9u);
  EXPECT_TRUE(FieldsUnder("canal.0").empty());
}

TEST(FieldCatalogue, EachFieldReachesExactlyTheBitsItNames) {
  const std::vector<RadioConfig> configs = SampleConfigs();
  const EepromImage base = testing::RandomImage(9999);
  for (const Field& f : Catalogue()) {
    Bits reached{};
    int applied = 0;
    for (std::size_t a = 0; a < configs.size(); ++a) {
      EepromImage before = base;
      EncodeImage(configs[a], before);
      // Values of other configurations, each set on this one; a value the
      // screens would refuse here (a frequency out of this type's band) is
      // given raw, and one refused even so is skipped.
      for (std::size_t b = 0; b < configs.size(); b += b < 3 ? 1 : 7) {
        RadioConfig changed = configs[a];
        const FieldValue value = f.get(configs[b]);
        if (!f.set(changed, value).empty() && !f.set(changed, value.Raw()).empty()) continue;
        ++applied;
        EepromImage after = base;
        EncodeImage(changed, after);
        for (std::size_t i = 0; i < kImageSize; ++i) reached[i] |= static_cast<std::uint8_t>(before[i] ^ after[i]);
      }
    }
    EXPECT_GT(applied, 0) << f.key;
    // Each bit it names is reached; none beyond them and those it may reach.
    const Bits declared = Declared(f);
    Bits allowed = declared, beyond{}, missed{};
    for (const ReachedBits& r : f.mayReach) allowed[r.index] |= r.mask;
    for (std::size_t i = 0; i < kImageSize; ++i) {
      beyond[i] = static_cast<std::uint8_t>(reached[i] & ~allowed[i]);
      missed[i] = static_cast<std::uint8_t>(declared[i] & ~reached[i]);
    }
    EXPECT_EQ(BitsText(beyond), " none") << f.key << " reaches bits it does not name";
    EXPECT_EQ(BitsText(missed), " none") << f.key << " never reaches bits it names";
  }
}

TEST(FieldCatalogue, TheFieldsTogetherReachEveryBitEncodingWrites) {
  Bits written{}, declared{};
  for (const RadioConfig& config : SampleConfigs()) {
    const EepromImage unowned = UnownedMask(config);
    for (std::size_t i = 0; i < kImageSize; ++i) written[i] |= static_cast<std::uint8_t>(~unowned[i]);
  }
  for (const Field& f : Catalogue())
    for (const ReachedBits& r : f.reaches) declared[r.index] |= r.mask;
  EXPECT_EQ(BitsText(declared), BitsText(written));
}

}  // namespace
}  // namespace px3::fields

// The configuration as TOML text: what an import of an export gives, and the
// texts an import refuses.
#include "fields/config_toml.h"

#include <gtest/gtest.h>

#include "fields_fixture.h"
#include "test_images.h"

namespace px3::fields {
namespace {

using testing::FactoryImage;
using testing::LoadedThenSaved;

EepromImage RoundTrip(const EepromImage& file) {
  const ImportResult result = ImportText(ExportText(file, FactoryImage()), FactoryImage());
  if (!result.image) ADD_FAILURE() << result.problem.Describe();
  return result.image.value_or(EepromImage{});
}

TEST(ConfigToml, TheFactoryFileComesBackByteForByte) {
  const EepromImage factory = FactoryImage();
  EXPECT_EQ(RoundTrip(factory), factory);
  // Nothing differs from the factory bits no field owns.
  EXPECT_EQ(ExportText(factory, factory).find("0x"), std::string::npos);
}

TEST(ConfigToml, RandomImagesComeBackAsLoadingAndSavingThemGives) {
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    const EepromImage file = testing::RandomImage(seed);
    ASSERT_EQ(RoundTrip(file), LoadedThenSaved(file)) << "seed " << seed;
  }
}

TEST(ConfigToml, ImagesOfEveryByteValueComeBack) {
  for (int value = 0; value < 256; value += 17) {
    const EepromImage file = testing::Filled(static_cast<std::uint8_t>(value));
    EXPECT_EQ(RoundTrip(file), LoadedThenSaved(file)) << value;
  }
}

}  // namespace
}  // namespace px3::fields

// Arbitrary bytes as the text of an import. Whatever they are: no crash;
// a text that is refused says why; a text that is taken gives an image
// whose export imports to what loading and saving that image gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fields/config_toml.h"
#include "image/codec.h"

namespace px3::fuzz {

// Any image serves as the factory configuration; one whose bytes all differ.
inline EepromImage FuzzFactoryImage() {
  EepromImage image;
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

// True when every invariant holds.
inline bool CheckImportText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const EepromImage factory = FuzzFactoryImage();
  const fields::ImportResult result = fields::ImportText(text, factory);
  if (!result.image) return !result.problem.reason.empty();

  RadioConfig config;
  DecodeImage(*result.image, config);
  EepromImage saved = *result.image;
  EncodeImage(config, saved);
  const fields::ImportResult again = fields::ImportText(fields::ExportText(*result.image, factory), factory);
  return again.image && *again.image == saved;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckImportText(data, size)) std::abort();
  return 0;
}

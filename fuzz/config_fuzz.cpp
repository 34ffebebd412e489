// Arbitrary bytes as the text of a configuration file (.PX3, PROGDEF.PX3,
// the simulated set's RADIO.SIM). Whatever they are: no crash; a text that
// is refused leaves the image as it was; a text that is taken gives an
// image whose saved text is 510 lines and reads back to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "image/config_file.h"

namespace px3::fuzz {

// True when every invariant holds.
inline bool CheckConfigText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  EepromImage image;
  image.fill(0xA5);
  const EepromImage before = image;
  const ConfigReadResult read = ParseConfigText(text, image);
  if (!read.ok()) return image == before;

  const std::string saved = FormatConfigText(image);
  std::size_t lines = 0;
  for (std::size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2))
    ++lines;
  if (lines != kImageSize) return false;
  EepromImage again{};
  return ParseConfigText(saved, again).ok() && again == image && FormatConfigText(again) == saved;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckConfigText(data, size)) std::abort();
  return 0;
}

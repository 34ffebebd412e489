// Arbitrary bytes as the colour file COULEUR.3PX. Whatever they are: no
// crash; the colours change only to the 22 numbers the text holds, so a
// damaged file leaves the defaults; a scheme that is taken saves as a text
// that reads back to the same scheme.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "colours/colour_file.h"
#include "fuzz/input_folder.h"

namespace px3::fuzz {

// True when every invariant holds.
inline bool CheckColourFile(const std::uint8_t* data, std::size_t size) {
  Inputs().Write(kColourFileName, data, size);
  Palette palette = Palette::Defaults();
  LoadColours(Inputs().path(), palette);
  const auto parsed = ParseColourText({reinterpret_cast<const char*>(data), size});
  if (palette != Palette::Defaults() && (!parsed || SchemeOf(palette) != *parsed)) return false;
  if (!parsed) return true;
  const auto again = ParseColourText(FormatColourText(*parsed));
  return again && *again == *parsed;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckColourFile(data, size)) std::abort();
  return 0;
}

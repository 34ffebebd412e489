// Arbitrary bytes as PX3_BENCH, the name a bench gives itself on a shared
// fleet, kept on the server and shown on every bench. Whatever they are: no
// crash, and a name is taken only when it shows as itself: the printable
// filter of the command line's messages leaves it as it is; it is 1 to 64
// bytes of well-formed UTF-8 (each character in its shortest form, no
// surrogate), with no control character (C0, DEL, C1) and no blank at
// either end. A name refused says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/printable_text.h"
#include "platform/process/settings.h"
#include "platform/text/cp437.h"

namespace px3::fuzz {

// Whether `text` is well-formed UTF-8 without control characters, by
// decoding it and writing it again: the same bytes come back only then.
inline bool CleanUtf8(std::string_view text) {
  std::string again;
  for (std::size_t at = 0; at < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    const std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    if (at + length > text.size()) return false;
    char32_t code = length == 1 ? b0 : length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    AppendUtf8(again, code);
    at += length;
  }
  return again == text;
}

inline bool CheckBenchName(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string problem = BenchNameProblem(name);
  const bool expected = !name.empty() && name.size() <= kBenchNameMaxBytes && name.front() != ' ' &&
                        name.back() != ' ' && CleanUtf8(name);
  if (problem.empty() != expected) return false;
  return problem.empty() ? PrintableText(name) == name : problem.size() < 80;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckBenchName(data, size)) std::abort();
  return 0;
}

// Arbitrary images through what px3 makes of a configuration without a set:
// the consistency checks, the printout and the differences between two
// configurations. Whatever the bytes (the image's first 510, repeated when
// shorter; six more, when given, as the serial number): no crash, and
//  - a failed check has a number from 1 to 24 and two lines to show;
//  - the printout is lines ended by CR LF, none wider than the printer's
//    line, a form feed alone on the line that ends each page, and it ends
//    with one;
//  - an image compared with itself shows no difference, and with a copy of
//    itself where one byte differs (the one the input's first byte names),
//    some.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/consistency_checks.h"
#include "config/printout_text.h"
#include "cli/config_difference.h"
#include "image/codec.h"

namespace px3::fuzz {

// What the report of the input got wrong; empty when nothing.
inline std::string ReportProblem(const std::uint8_t* data, std::size_t size) {
  EepromImage image{};
  for (std::size_t i = 0; i < kImageSize && size > 0; ++i) image[i] = data[i % size];
  RadioConfig config;
  DecodeImage(image, config);

  if (const auto failed = FirstFailedCheck(config)) {
    if (failed->number < 1 || failed->number > 24) return "check number " + std::to_string(failed->number);
    if (failed->line1.empty() && failed->line2.empty()) return "a failed check without its lines";
  }

  std::string serial;
  for (std::size_t i = kImageSize; i < size && serial.size() < kSerialNumberLength; ++i)
    serial += static_cast<char>('0' + data[i] % 10);
  const std::string printout = PrintoutText(image, config.display, "FUZZ.PX3", serial);
  if (printout.size() < 3 || printout.substr(printout.size() - 3) != "\f\r\n")
    return "the printout does not end with a form feed";
  std::size_t start = 0;
  for (std::size_t at = 0; at < printout.size(); ++at) {
    if (printout[at] == '\r' && (at + 1 == printout.size() || printout[at + 1] != '\n'))
      return "a CR without its LF at " + std::to_string(at);
    if (printout[at] != '\n') continue;
    if (at == 0 || printout[at - 1] != '\r') return "a LF without its CR at " + std::to_string(at);
    const std::string_view line(printout.data() + start, at - 1 - start);
    if (line.size() > kPrintoutWidth) return "a line of " + std::to_string(line.size()) + " characters";
    if (line.find('\f') != std::string_view::npos && line != "\f")
      return "a form feed inside a line at " + std::to_string(start);
    start = at + 1;
  }

  if (!cli::DifferenceLines(image, config, image, config).empty())
    return "an image differs from itself";
  EepromImage other = image;
  const std::size_t changed = size > 0 ? data[0] * 2u % kImageSize : 0;
  other[changed] = static_cast<std::uint8_t>(other[changed] ^ 0x5A);
  RadioConfig otherConfig;
  DecodeImage(other, otherConfig);
  if (cli::DifferenceLines(image, config, other, otherConfig).empty())
    return "byte " + std::to_string(changed) + " changed, and no difference shown";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::ReportProblem(data, size).empty()) std::abort();
  return 0;
}

// Arbitrary bytes as a channel plan saved by a spreadsheet. Whatever they
// are: no crash; a refused table names its line and leaves the channels as
// they were; a taken one gives channels whose own table, taken again,
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fields/channel_plan_csv.h"
#include "image/codec.h"

namespace px3::fuzz {

inline EepromImage Encoded(const RadioConfig& config) {
  EepromImage image{};
  EncodeImage(config, image);
  return image;
}

// True when every invariant holds.
inline bool CheckChannelPlan(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fields::CsvReading reading = fields::ReadCsvTable(bytes);
  if (const auto* problem = std::get_if<fields::CsvProblem>(&reading))
    if (problem->line < 1 || problem->reason.empty()) return false;

  EepromImage base;
  for (std::size_t i = 0; i < kImageSize; ++i) base[i] = static_cast<std::uint8_t>(i * 13 + 5);
  base[0x136] = 2;  // a type, so that frequencies can be taken
  RadioConfig config;
  DecodeImage(base, config);
  const EepromImage before = Encoded(config);
  if (const auto problem = fields::ApplyChannelPlanCsv(bytes, config))
    return problem->line >= 1 && !problem->reason.empty() && Encoded(config) == before;

  const EepromImage taken = Encoded(config);
  if (fields::ApplyChannelPlanCsv(fields::ChannelPlanCsv(config), config)) return false;
  return Encoded(config) == taken;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckChannelPlan(data, size)) std::abort();
  return 0;
}

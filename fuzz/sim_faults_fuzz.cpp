// Arbitrary bytes as the PX3_SIM_FAULTS setting. Whatever they are: no
// crash, and either faults or the entry that was not understood, never both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/fault_setting.h"

namespace px3::fuzz {

inline bool CheckFaultSetting(const std::uint8_t* data, std::size_t size) {
  const sim::FaultSetting setting =
      sim::ParseFaultSetting(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!setting.error.empty()) return setting.faults.empty();
  for (const sim::Fault& f : setting.faults)
    if (f.nth < 0 || f.value < 0 || f.durationMs < 0) return false;
  return true;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckFaultSetting(data, size)) std::abort();
  return 0;
}

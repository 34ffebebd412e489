// Arbitrary bytes as the PX3_SIM_FAULTS setting. Whatever they are: no
// crash, and
//  - a refusal names the entry it did not understand, one of the setting's
//    own, and keeps no fault;
//  - a setting taken has one fault per entry, each within the grammar's
//    bounds (numbers below a million, a value and a duration only for the
//    kinds that take them, a value written in digits alone: no sign);
//  - each fault written back in the grammar's plainest form reads as the
//    same fault, and the whole list as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fault_text.h"
#include "sim/fault_setting.h"

namespace px3::fuzz {

inline bool DigitsOnly(std::string_view text, bool hex) {
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(hex && letter)) return false;
  }
  return !text.empty();
}

// The numbers of an entry taken: VALUE[/MS] between '=' and '@' or '#'.
inline bool NumbersAreDigits(std::string_view entry, const FaultName& name) {
  if (!name.value) return true;
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view numbers = entry.substr(equals + 1);
  numbers = numbers.substr(0, numbers.find_first_of("@#"));
  std::string_view value = numbers, duration;
  if (name.duration) {
    const std::size_t slash = numbers.find('/');
    if (slash == std::string_view::npos) return false;
    value = numbers.substr(0, slash);
    duration = numbers.substr(slash + 1);
    if (!DigitsOnly(duration, false)) return false;
  }
  return DigitsOnly(value, name.hex);
}

inline bool CheckFaultSetting(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sim::FaultSetting setting = sim::ParseFaultSetting(text);
  const std::vector<std::string_view> entries = Entries(text, ", \t");
  if (!setting.error.empty()) {
    if (!setting.faults.empty()) return false;
    for (std::string_view entry : entries)
      if (entry == setting.error) return true;
    return false;
  }
  if (setting.faults.size() != entries.size()) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const sim::Fault& f = setting.faults[i];
    const FaultName* name = NameOf(f.kind);
    if (!name || f.nth < 0 || f.value < 0 || f.value >= 1000000 || f.durationMs < 0 ||
        f.durationMs >= 1000000)
      return false;
    if ((!name->value && f.value != 0) || (!name->duration && f.durationMs != 0)) return false;
    if (!NumbersAreDigits(entries[i], *name)) return false;
    const sim::FaultSetting again = sim::ParseFaultSetting(FaultText(f));
    if (!again.error.empty() || again.faults.size() != 1 || !(again.faults[0] == f)) return false;
  }
  const sim::FaultSetting whole = sim::ParseFaultSetting(FaultsText(setting.faults));
  return whole.error.empty() && whole.faults == setting.faults;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckFaultSetting(data, size)) std::abort();
  return 0;
}

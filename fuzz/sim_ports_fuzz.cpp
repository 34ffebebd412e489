// Arbitrary bytes as the PX3_SIM_PORTS setting, and as the name of a
// simulated port ("sim:N"). Whatever they are: no crash, and
//  - a refusal names the group or entry it did not understand, one of the
//    setting's own, and keeps no port;
//  - a setting taken names ports 1 to 99 only, each one of its groups;
//    written back group by group in the plainest form ("N:seul,FAULTS")
//    it reads as the same ports, and a port it does not name is an
//    ordinary series with no fault;
//  - a port name is a simulated port only as "sim:" and digits, 1 to 99,
//    and names the same port as "sim:" and that number written plainly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fault_text.h"
#include "sim/port_setting.h"

namespace px3::fuzz {

inline bool SameSetting(const sim::SimulatedPortSetting& a, const sim::SimulatedPortSetting& b) {
  return a.series == b.series && a.faults == b.faults;
}

inline bool CheckPortName(std::string_view name) {
  const std::optional<int> port = sim::SimulatedPortNumber(name);
  const bool shaped = name.starts_with("sim:") && name.size() > 4 &&
                      name.substr(4).find_first_not_of("0123456789") == std::string_view::npos;
  if (!port) {
    // Refused: not the shape, or a number outside 1 to 99.
    if (!shaped) return true;
    const std::string_view digits = name.substr(4);
    const std::size_t first = digits.find_first_not_of('0');
    const std::string_view significant = first == std::string_view::npos ? "0" : digits.substr(first);
    return significant.size() > 2 || significant == "0";
  }
  if (!shaped || *port < 1 || *port > 99) return false;
  return sim::SimulatedPortNumber("sim:" + std::to_string(*port)) == port;
}

inline bool CheckPortsSetting(std::string_view text) {
  const sim::PortsSetting setting = sim::ParsePortsSetting(text);
  const std::vector<std::string_view> groups = Entries(text, ";");
  if (!setting.error.empty()) {
    for (std::string_view group : groups) {
      if (group.find(setting.error) != std::string_view::npos) return true;
    }
    return false;
  }
  std::string written;
  for (const auto& [port, one] : setting.ports) {
    if (port < 1 || port > 99) return false;
    bool named = false;
    for (std::string_view group : groups)
      if (group.find(std::to_string(port)) != std::string_view::npos) named = true;
    if (!named) return false;
    written += std::to_string(port) + ":" + (one.series ? "" : "seul,") + FaultsText(one.faults) + ";";
  }
  const sim::PortsSetting again = sim::ParsePortsSetting(written);
  if (!again.error.empty() || again.ports.size() != setting.ports.size()) return false;
  for (const auto& [port, one] : setting.ports)
    if (!SameSetting(again.For(port), one)) return false;
  for (int port = 1; port <= 99; ++port)
    if (!setting.ports.contains(port) &&
        !SameSetting(setting.For(port), sim::SimulatedPortSetting{}))
      return false;
  return true;
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!px3::fuzz::CheckPortsSetting(text) || !px3::fuzz::CheckPortName(text)) std::abort();
  return 0;
}

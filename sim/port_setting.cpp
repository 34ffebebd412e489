/*
 * Turns the per-port setting text into a map of port settings and builds the device for one port.
 * ParsePortsSetting splits the text at semicolons, reads the port number before the colon and
 * leaves the fault entries to ParseFaultSetting. What For() returns for a port is what
 * OpenSimulatedPort takes: it builds a SimulatedRadio with those faults and, unless the port holds
 * a single set, wraps it in a SetSeries.
 */
#include "sim/port_setting.h"

#include <charconv>

#include "platform/files/name_case.h"
#include "sim/fault_setting.h"
#include "sim/set_series.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3::sim {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<int> PortNumber(std::string_view digits) {
  int value = 0;
  // Empty text fails in from_chars, "5x" by its leftover and "-3" by the range; "07" gives 7.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 || value > 99)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> SimulatedPortNumber(std::string_view name) {
  if (name.substr(0, kSimulatedPortPrefix.size()) != kSimulatedPortPrefix) return std::nullopt;
  name.remove_prefix(kSimulatedPortPrefix.size());
  if (name.empty() || name.front() == '+') return std::nullopt;
  return PortNumber(name);
}

// A port the setting does not name gets the defaults: a series of sets and no faults.
SimulatedPortSetting PortsSetting::For(int port) const {
  const auto at = ports.find(port);
  return at == ports.end() ? SimulatedPortSetting{} : at->second;
}

PortsSetting ParsePortsSetting(std::string_view text) {
  PortsSetting setting;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view group = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (group.empty()) continue;
    const std::size_t colon = group.find(':');
    const std::optional<int> port =
        colon == std::string_view::npos ? std::nullopt : PortNumber(Trimmed(group.substr(0, colon)));
    if (!port) {
      // Ports read from earlier groups stay in `ports`, so `error` has to be looked at first.
      setting.error = std::string(group);
      return setting;
    }
    // Finds or creates the port's entry, so groups for the same port add up: "2:seul;2:silent"
    // gives port 2 a single set with one fault.
    SimulatedPortSetting& one = setting.ports[*port];
    std::string faults;
    std::string_view rest = group.substr(colon + 1);
    while (!rest.empty()) {
      const std::size_t cut = rest.find_first_of(", \t");
      const std::string_view entry = rest.substr(0, cut);
      rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
      if (entry.empty()) continue;
      // ParseFaultSetting knows no "seul", so it is taken out here and the other entries are
      // joined again with commas.
      if (entry == "seul") {
        one.series = false;
      } else {
        if (!faults.empty()) faults += ',';
        faults += entry;
      }
    }
    const FaultSetting parsed = ParseFaultSetting(faults);
    if (!parsed.error.empty()) {
      setting.error = parsed.error;
      return setting;
    }
    one.faults.insert(one.faults.end(), parsed.faults.begin(), parsed.faults.end());
  }
  return setting;
}

std::filesystem::path SimulatedPortFile(const std::filesystem::path& folder, int port) {
  return folder / ("RADIO" + std::to_string(port) + ".SIM");
}

std::unique_ptr<SerialDevice> OpenSimulatedPort(int port, Clock& clock,
                                                const SimulatedPortSetting& setting,
                                                const std::filesystem::path& folder) {
  const RadioFiles defaults;
  const RadioFiles files{
      FindNameIgnoringCase(folder, SimulatedPortFile(".", port).filename().string()),
      FindNameIgnoringCase(folder, defaults.factory.string())};
  auto radio =
      std::make_unique<SimulatedRadio>(clock, std::make_unique<ThreadScheduler>(clock), files);
  // Faults go in while `radio` still owns the set; the move below leaves it null.
  for (const Fault& fault : setting.faults) radio->AddFault(fault);
  if (!setting.series) return radio;
  // The series gets a scheduler of its own, since its destructor shuts that one down while the
  // radio is still in place.
  return std::make_unique<SetSeries>(std::move(radio), std::make_unique<ThreadScheduler>(clock));
}

}  // namespace px3::sim

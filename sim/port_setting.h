#pragma once
// Simulated ports for work on several sets at once: "sim:N" (N = 1, 2, ...)
// names the Nth, each an independent simulated set with its own state file
// (RADIO<N>.SIM of the working directory; the factory programming from
// PROGDEF.PX3 as for "sim"). By default a port serves a series of sets (see
// set_series.h). PX3_SIM_PORTS says otherwise, port by port, in groups
// separated by ";":
//
//   N:ENTRY[,ENTRY...]
//
// ENTRY is "seul" (the port holds one set, which stays on the line) or a
// fault as PX3_SIM_FAULTS writes it (fault_setting.h), made on that port
// only. Example: "2:negative@record#40;3:seul".
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/clock.h"
#include "platform/serial/serial_device.h"
#include "sim/radio_faults.h"

namespace px3::sim {

inline constexpr const char* kPortsSettingName = "PX3_SIM_PORTS";
inline constexpr std::string_view kSimulatedPortPrefix = "sim:";

// N of "sim:N" (1 to 99); nothing for any other name.
std::optional<int> SimulatedPortNumber(std::string_view name);

struct SimulatedPortSetting {
  bool series = true;
  std::vector<Fault> faults;
};

struct PortsSetting {
  std::map<int, SimulatedPortSetting> ports;  // those the setting names
  std::string error;  // the group or entry not understood, when not empty
  SimulatedPortSetting For(int port) const;
};

PortsSetting ParsePortsSetting(std::string_view text);

// The state file of port N in `folder`.
std::filesystem::path SimulatedPortFile(const std::filesystem::path& folder, int port);

// Port N of `folder`, running on its own timer threads against `clock`.
std::unique_ptr<SerialDevice> OpenSimulatedPort(int port, Clock& clock,
                                                const SimulatedPortSetting& setting,
                                                const std::filesystem::path& folder = ".");

}  // namespace px3::sim

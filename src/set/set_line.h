#pragma once
// The line to a set, as px3 is told to open it: one choice for the screens,
// the commands on one set and the fleets. "sim" is the simulated set (its
// EEPROM in RADIO.SIM, its factory programming from PROGDEF.PX3, both in the
// working directory), "sim:N" the Nth simulated port (sim/port_setting.h),
// any other name the path of a serial device; /dev/ttyS0 when none is
// named.
#include <memory>
#include <string>
#include <string_view>

#include "platform/process/settings.h"
#include "platform/serial/posix_serial_device.h"
#include "platform/text/cp437.h"
#include "platform/serial/serial_device.h"
#include "platform/time/clock.h"

namespace px3::sim {
class SimulatedRadio;
}

namespace px3::set {

inline constexpr const char* kSimulatedDeviceName = "sim";
inline constexpr const char* kDefaultSerialDevice = "/dev/ttyS0";
// Added to the alert about the default device, which the user did not name.
inline constexpr const char* kChooseWithSetting = " (PX3_SERIAL choisit le port)";

// What the simulated sets do, as the environment says: the faults of "sim"
// (PX3_SIM_FAULTS, see sim/fault_setting.h), what each "sim:N" is
// (PX3_SIM_PORTS) and how many times as fast as real time they run
// (PX3_SIM_SPEED, sim/speed_setting.h).
struct SimulatedSetting {
  std::string faults = {};
  std::string ports = {};
  std::string speed = {};
};
SimulatedSetting SimulatedSettingOf(const Settings& settings);

struct OpenedLine {
  std::string name;                      // "sim", "sim:N" or the device path, as tried
  std::unique_ptr<SerialDevice> device;  // null when it could not be opened
  std::string problem;                   // then the alert text (CP437), naming the device
  std::string reason;                    // and the device and the reason (French, UTF-8)
  // The same in parts, for a message of the command line: what went wrong,
  // the alert text without the advice on PX3_SERIAL, and the
  // system's reason alone (French, UTF-8).
  SerialOpenResult::Outcome outcome = SerialOpenResult::kOpened;
  Cp437Text alert;
  std::string why;
  // A setting of the simulated sets that is not understood: nothing is
  // opened and px3 does not start (French, UTF-8).
  std::string settingProblem;
  // The simulated set "sim", when it is the line: it may have failed to keep
  // its EEPROM file (see SimulatedRadio::storeProblem).
  sim::SimulatedRadio* simulated = nullptr;
};

// Whether `name` is a simulated line: no device behind it that could vanish.
bool IsSimulatedLine(std::string_view name);

// The same for two names of one line: "sim", a simulated port by its
// number ("sim:01" is "sim:1"), a device by its path with links resolved.
std::string LineIdentity(std::string_view name);

// Why PX3_SIM_PORTS (`portsSetting`) is not understood (French, UTF-8), or
// empty.
std::string SimulatedPortsProblem(std::string_view portsSetting);

// Why PX3_SIM_SPEED (`speedSetting`) is not understood (French, UTF-8), or
// empty.
std::string SimulatedSpeedProblem(std::string_view speedSetting);

// How many times as fast as real time the line `name` runs: a simulated
// line as `simulated` says, a device (or a speed not understood) at 1.
int LineSpeed(std::string_view name, const SimulatedSetting& simulated);

// What to say, once the work is done, of a simulated set that could not
// keep its EEPROM file (French, UTF-8); empty when there is nothing to say.
std::string SimulatedStoreProblem(sim::SimulatedRadio* simulated);

// The alert about a device that could not be opened: its `message`, and
// when PX3_SERIAL did not name the device, that PX3_SERIAL chooses it.
std::string DeviceProblemText(const std::string& message, const char* setting);

// Why the line could not be opened, said once (French, UTF-8): the alert
// without its margin ("port série absent : /dev/ttyUSB0"), with what it
// does not say already: the process that holds a busy port, the system's
// reason for one that cannot be used ("ce n'est pas un terminal"); or the
// setting of the simulated sets not understood. Empty when it is open.
std::string LineProblem(const OpenedLine& line);

// `setting` is the name given (--port, PX3_SERIAL), or null. A simulated
// set runs on its own timer threads against `clock`, which must outlive the
// line, and makes the faults `simulated` names, so that a set which fails
// can be rehearsed. The line's speed is the clock's: a caller that wants
// PX3_SIM_SPEED obeyed gives a clock LineSpeed times as fast as the real one
// (platform/time/scaled_clock.h); a speed not understood opens nothing.
OpenedLine OpenSetLine(const char* setting, Clock& clock, const SimulatedSetting& simulated = {});

}  // namespace px3::set

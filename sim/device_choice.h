#pragma once
// The serial device of the run, as PX3_SERIAL names it: "sim" for the
// simulated radio set (its EEPROM in RADIO.SIM, its factory programming from
// PROGDEF.PX3, both in the working directory), a device path, or /dev/ttyS0
// when the setting is unset or empty.
#include <memory>
#include <string>

#include "platform/text/cp437.h"
#include "platform/time/clock.h"
#include "platform/serial/posix_serial_device.h"
#include "platform/serial/serial_device.h"
#include "sim/fault_setting.h"

namespace px3::sim {

inline constexpr const char* kSimulatedDeviceName = "sim";
inline constexpr const char* kDefaultSerialDevice = "/dev/ttyS0";
// Added to the alert about the default device, which the user did not name.
inline constexpr const char* kChooseWithSetting = " (PX3_SERIAL choisit le port)";

class SimulatedRadio;

struct ChosenDevice {
  std::string name;                      // "sim" or the device path, as tried
  std::unique_ptr<SerialDevice> device;  // null when it could not be opened
  std::string problem;                   // then the alert text (CP437), naming the device
  std::string reason;                    // and the device and the reason (French, UTF-8)
  // The same in parts, for a message of the command line: what went wrong,
  // the alert text without the advice on PX3_SERIAL, and the
  // system's reason alone (French, UTF-8).
  SerialOpenResult::Outcome outcome = SerialOpenResult::kOpened;
  Cp437Text alert;
  std::string why;
  // A fault setting that is not understood: px3 does not start (French, UTF-8).
  std::string settingProblem;
  // The simulated set, when it is the device: it may have failed to keep
  // its EEPROM file (see SimulatedRadio::storeProblem).
  SimulatedRadio* simulated = nullptr;
};

// What to say, once the work is done, of a simulated set that could not
// keep its EEPROM file (French, UTF-8); empty when there is nothing to say.
std::string SimulatedStoreProblem(SimulatedRadio* simulated);

// The alert about a device that could not be opened: its `message`, and
// when PX3_SERIAL did not name the device, that PX3_SERIAL chooses it.
std::string DeviceProblemText(const std::string& message, const char* setting);

// `setting` is the value of PX3_SERIAL, or null. The simulated radio runs on
// its own timer thread against `clock`, which must outlive the device; it
// makes the faults `faultSetting` names (PX3_SIM_FAULTS, or null; see
// fault_setting.h), so that a set which fails can be rehearsed.
ChosenDevice OpenChosenDevice(const char* setting, Clock& clock, const char* faultSetting = nullptr);

}  // namespace px3::sim

#include "sim/device_choice.h"

#include <string_view>

#include "platform/posix_serial_device.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3::sim {

std::string DeviceProblemText(const std::string& message, const char* setting) {
  // Tried by default: say how another one is chosen.
  if (setting && *setting) return message;
  return message + kChooseWithSetting;
}

ChosenDevice OpenChosenDevice(const char* setting, Clock& clock) {
  const std::string name = setting && *setting ? setting : kDefaultSerialDevice;
  ChosenDevice chosen;
  if (name == kSimulatedDeviceName) {
    chosen.device = std::make_unique<SimulatedRadio>(clock, std::make_unique<ThreadScheduler>(clock));
    return chosen;
  }
  SerialOpenResult opened = PosixSerialDevice::Open(name);
  chosen.device = std::move(opened.device);
  if (!chosen.device) chosen.problem = DeviceProblemText(opened.message, setting);
  chosen.reason = std::move(opened.reason);
  return chosen;
}

}  // namespace px3::sim

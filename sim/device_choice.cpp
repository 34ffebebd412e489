/*
 * Picks between a simulated set and a real serial port, and gathers whatever went wrong into the
 * returned ChosenDevice. A bad fault setting ends the choice before any radio is built, while a
 * port that fails to open still fills the fields that explain it.
 */
#include "sim/device_choice.h"

#include <string_view>

#include "platform/files/name_case.h"
#include "platform/serial/posix_serial_device.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3::sim {

std::string DeviceProblemText(const std::string& message, const char* setting) {
  // Tried by default: say how another one is chosen.
  if (setting && *setting) return message;
  return message + kChooseWithSetting;
}

std::string SimulatedStoreProblem(SimulatedRadio* simulated) {
  // Null whenever the run uses a real port, which has no such file to report on.
  if (!simulated) return {};
  const std::string problem = simulated->storeProblem();
  if (problem.empty()) return {};
  return "le poste simulé n'a pas pu garder sa mémoire, il a refusé la modification : " + problem;
}

ChosenDevice OpenChosenDevice(const char* setting, Clock& clock, const char* faultSetting) {
  // The same test as in DeviceProblemText, so the advice on the setting appears just when this
  // default was tried.
  const std::string name = setting && *setting ? setting : kDefaultSerialDevice;
  ChosenDevice chosen;
  chosen.name = name;
  if (name == kSimulatedDeviceName) {
    const FaultSetting faults = ParseFaultSetting(faultSetting ? faultSetting : "");
    // On this return device is null but problem is empty too: settingProblem alone tells of it.
    if (!faults.error.empty()) {
      chosen.settingProblem = std::string(kFaultSettingName) + " : « " + faults.error +
                              " » n'est pas un défaut connu du poste simulé (voir man px3)";
      return chosen;
    }
    // Its files are found whatever their letter case, as px3's own are.
    const RadioFiles defaults;
    const RadioFiles files{FindNameIgnoringCase(".", defaults.eeprom.string()),
                           FindNameIgnoringCase(".", defaults.factory.string())};
    auto radio = std::make_unique<SimulatedRadio>(clock, std::make_unique<ThreadScheduler>(clock), files);
    for (const Fault& fault : faults.faults) radio->AddFault(fault);
    // Taken before the move empties radio; device owns the set, so this pointer dies with it.
    chosen.simulated = radio.get();
    chosen.device = std::move(radio);
    return chosen;
  }
  SerialOpenResult opened = PosixSerialDevice::Open(name);
  chosen.device = std::move(opened.device);
  // Tests chosen.device because the move has already emptied opened.device.
  if (!chosen.device) chosen.problem = DeviceProblemText(opened.message, setting);
  chosen.reason = std::move(opened.reason);
  chosen.outcome = opened.outcome;
  chosen.alert = Cp437Text(opened.message);
  chosen.why = std::move(opened.why);
  return chosen;
}

}  // namespace px3::sim

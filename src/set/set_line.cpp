/*
 * Turns the name given for a line into an open device, or into the text that says why there is
 * none. OpenSetLine takes one of three routes by the name (the set "sim", a numbered simulated
 * port, a serial device path) and gathers the result in an OpenedLine. The simulated routes stop
 * at a setting that does not parse and leave its message in settingProblem; the device route fills
 * the alert, the outcome and the reason instead. LineProblem reads those fields back to build a
 * single message, so it depends on which route filled them.
 */
#include "set/set_line.h"

#include <filesystem>
#include <system_error>

#include "platform/files/name_case.h"
#include "platform/serial/serial_ports.h"
#include "platform/text/cp437.h"
#include "platform/text/printable_text.h"
#include "sim/fault_setting.h"
#include "sim/port_setting.h"
#include "sim/simulated_radio.h"
#include "sim/speed_setting.h"
#include "sim/thread_scheduler.h"

namespace px3::set {
namespace {

// A setting of the simulated sets not understood: its `value`, said on one
// line whatever it holds, and `why`.
std::string NotUnderstood(std::string_view setting, std::string_view value, std::string_view why) {
  return std::string(setting) + " : « " + PrintableField(value) + " » " + std::string(why);
}

// The simulated set "sim", with the faults of `faultSetting`.
void OpenSimulatedSet(OpenedLine& line, Clock& clock, const std::string& faultSetting) {
  // The whole setting is parsed before anything is built: one unknown fault leaves the line
  // without a device and with settingProblem filled.
  const sim::FaultSetting faults = sim::ParseFaultSetting(faultSetting);
  if (!faults.error.empty()) {
    line.settingProblem = NotUnderstood(sim::kFaultSettingName, faults.error,
                                        "n'est pas un défaut connu du poste simulé (voir man px3)");
    return;
  }
  // Its files are found whatever their letter case, as px3's own are.
  const sim::RadioFiles defaults;
  const sim::RadioFiles files{FindNameIgnoringCase(".", defaults.eeprom.string()),
                              FindNameIgnoringCase(".", defaults.factory.string())};
  auto radio = std::make_unique<sim::SimulatedRadio>(
      clock, std::make_unique<sim::ThreadScheduler>(clock), files);
  for (const sim::Fault& fault : faults.faults) radio->AddFault(fault);
  // The plain pointer is taken before ownership passes to line.device. The radio itself does not
  // move in memory, so the pointer holds for as long as that device lives.
  line.simulated = radio.get();
  line.device = std::move(radio);
}

}  // namespace

SimulatedSetting SimulatedSettingOf(const Settings& settings) {
  return {.faults = settings.simFaults, .ports = settings.simPorts, .speed = settings.simSpeed};
}

bool IsSimulatedLine(std::string_view name) {
  return name == kSimulatedDeviceName || sim::SimulatedPortNumber(name).has_value();
}

std::string LineIdentity(std::string_view name) {
  if (name == kSimulatedDeviceName) return std::string(name);
  if (const auto port = sim::SimulatedPortNumber(name))
    return std::string(sim::kSimulatedPortPrefix) + std::to_string(*port);
  std::error_code error;
  // The error_code form reports a failure instead of throwing, and weakly_canonical accepts a path
  // whose last parts do not exist, so an absent device still gets an identity.
  const std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
  return error ? std::string(name) : path.string();
}

std::string SimulatedPortsProblem(std::string_view portsSetting) {
  const sim::PortsSetting parsed = sim::ParsePortsSetting(portsSetting);
  if (parsed.error.empty()) return {};
  return NotUnderstood(sim::kPortsSettingName, parsed.error, "n'est pas compris (voir le README)");
}

std::string SimulatedSpeedProblem(std::string_view speedSetting) {
  if (sim::ParseSpeedSetting(speedSetting)) return {};
  return NotUnderstood(sim::kSpeedSettingName, speedSetting,
                       "n'est pas un nombre de 1 à " + std::to_string(sim::kMaxSpeed) +
                           " (voir le README)");
}

int LineSpeed(std::string_view name, const SimulatedSetting& simulated) {
  if (!IsSimulatedLine(name)) return 1;
  return sim::ParseSpeedSetting(simulated.speed).value_or(1);
}

std::string DeviceProblemText(const std::string& message, const char* setting) {
  // Tried by default: say how another one is chosen.
  if (setting && *setting) return message;
  return message + kChooseWithSetting;
}

std::string LineProblem(const OpenedLine& line) {
  if (line.device) return {};
  // This comes before the alert is read: when a setting stops OpenSetLine, outcome is still
  // kOpened and alert is empty, and the code below would return an empty text.
  if (!line.settingProblem.empty()) return line.settingProblem;
  std::string text = TrimmedUtf8(line.alert);
  // The holder is looked up now, not when the opening failed. If none is found the alert stands
  // alone; with process 1234 the text ends in " (processus 1234)".
  if (line.outcome == SerialOpenResult::kBusy)
    if (const auto holder = SerialPortHolder(line.name))
      text += " (processus " + std::to_string(*holder) + ")";
  if (line.outcome == SerialOpenResult::kFailed && !line.why.empty()) text += " (" + line.why + ")";
  return text;
}

std::string SimulatedStoreProblem(sim::SimulatedRadio* simulated) {
  // Null for a numbered port or a device, since only the opening of "sim" sets the pointer.
  if (!simulated) return {};
  const std::string problem = simulated->storeProblem();
  if (problem.empty()) return {};
  return "le poste simulé n'a pas pu garder sa mémoire, il a refusé la modification : " + problem;
}

OpenedLine OpenSetLine(const char* setting, Clock& clock, const SimulatedSetting& simulated) {
  OpenedLine line;
  // An empty setting counts as none, the same test as in DeviceProblemText, so the advice on
  // choosing a port goes with the default device only.
  line.name = setting && *setting ? setting : kDefaultSerialDevice;
  if (IsSimulatedLine(line.name)) {
    // Checked for both simulated kinds before either is opened. A device path skips it, so a speed
    // that does not parse cannot keep a real set from opening.
    line.settingProblem = SimulatedSpeedProblem(simulated.speed);
    if (!line.settingProblem.empty()) return line;
  }
  if (line.name == kSimulatedDeviceName) {
    OpenSimulatedSet(line, clock, simulated.faults);
    return line;
  }
  if (const auto port = sim::SimulatedPortNumber(line.name)) {
    const sim::PortsSetting ports = sim::ParsePortsSetting(simulated.ports);
    if (!ports.error.empty())
      line.settingProblem = SimulatedPortsProblem(simulated.ports);
    else
      line.device = sim::OpenSimulatedPort(*port, clock, ports.For(*port));
    return line;
  }
  SerialOpenResult opened = PosixSerialDevice::Open(line.name);
  line.device = std::move(opened.device);
  if (!line.device) line.problem = DeviceProblemText(opened.message, setting);
  line.reason = std::move(opened.reason);
  line.outcome = opened.outcome;
  line.alert = Cp437Text(opened.message);
  line.why = std::move(opened.why);
  return line;
}

}  // namespace px3::set

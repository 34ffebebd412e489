// px3: the personalisation software of the VE40, VU80, ZA160 and RI450 radio
// sets. Without arguments it is the full-screen program working in its
// current directory; with arguments it runs a sub-command for scripts.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

#include "platform/ncurses_terminal.h"
#include "platform/real_clock.h"
#include "platform/signal_watch.h"
#include "platform/stop.h"
#include "set/serial_line.h"
#include "shell/main_menu.h"
#include "sim/device_choice.h"
#include "tui/console.h"

namespace {

// What the run leaves to say on standard error once the terminal is back,
// so it stays on the screen.
struct RunEnd {
  int exitCode = 0;
  std::string message;  // French, UTF-8; empty for nothing
};

px3::sim::ChosenDevice OpenSerial(px3::Clock& clock) {
  return px3::sim::OpenChosenDevice(std::getenv("PX3_SERIAL"), clock,
                                    std::getenv(px3::sim::kFaultSettingName));
}

px3::set::OpenedDevice Opened(px3::sim::ChosenDevice chosen) {
  return {std::move(chosen.device), std::move(chosen.problem), std::move(chosen.reason)};
}

// PX3_JOURNAL: the connection string of the journal shared on a server.
std::string SharedJournalSetting() {
  const char* value = std::getenv("PX3_JOURNAL");
  return value ? value : "";
}

RunEnd Run() {
  // Declared here so that they are gone, and the terminal given back, before
  // main reports a stop.
  px3::RealClock clock;
  // Before any file or device is opened: a signal while one is opened or
  // read is answered like any other, and a fatal one gives the terminal back.
  px3::SignalWatch signals(clock.notifyFd());
  // The serial line (or the simulated set) lives from before the screen is
  // taken until after it is given back; one busy or missing now is tried
  // again at each visit of "EEPROM".
  px3::sim::ChosenDevice first = OpenSerial(clock);
  if (!first.settingProblem.empty()) return {2, first.settingProblem};
  px3::sim::SimulatedRadio* const simulated = first.simulated;
  const std::string deviceName = first.name;
  px3::set::SerialLine serial(Opened(std::move(first)), [&clock] { return Opened(OpenSerial(clock)); });
  // Ctrl-C asks before an edited configuration is lost (see Application).
  px3::NcursesTerminal terminal(clock, {.signals = &signals, .interruptAsks = true});
  px3::Console console(terminal, clock);
  px3::Application application(console, serial, deviceName, SharedJournalSetting());
  RunEnd end{application.Run(), application.startupProblem()};
  // A line that could not be opened was shown on "EEPROM", and a simulated
  // set that could not keep its memory refused what was sent; the reasons
  // are left here for the technician after the screen is gone.
  for (const std::string& said : {serial.reason(), px3::sim::SimulatedStoreProblem(simulated)}) {
    if (said.empty()) continue;
    if (!end.message.empty()) end.message += "\npx3 : ";
    end.message += said;
  }
  return end;
}

bool IsSignalStop(int code) { return code > 128 && code < 128 + 65; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    try {
      return px3::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                      {std::cout, std::cerr}, SharedJournalSetting());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "px3 : erreur interne : %s\n", e.what());
      return 70;
    }
  }
  try {
    const RunEnd end = Run();
    if (!end.message.empty()) std::fprintf(stderr, "px3 : %s\n", end.message.c_str());
    return end.exitCode;
  } catch (const px3::ProgramStop& stop) {
    if (!IsSignalStop(stop.exitCode())) std::fprintf(stderr, "px3 : %s\n", stop.what());
    return stop.exitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "px3 : erreur interne : %s\n", e.what());
    return 70;
  }
}

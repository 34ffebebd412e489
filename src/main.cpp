// px3: the personalisation software of the VE40, VU80, ZA160 and RI450 radio
// sets. Without arguments it is the full-screen program working in its
// current directory; with arguments it runs a sub-command for scripts.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/arguments.h"
#include "cli/command_line.h"

#include "platform/terminal/ncurses_terminal.h"
#include "platform/files/output_stream.h"
#include "platform/time/real_clock.h"
#include "platform/process/settings.h"
#include "platform/process/signal_watch.h"
#include "platform/process/stop.h"
#include "platform/text/wrapped_text.h"
#include "set/serial_line.h"
#include "set/set_line.h"
#include "shell/application.h"
#include "tui/console.h"

namespace {

// What the run leaves to say on standard error once the terminal is back,
// so it stays on the screen.
struct RunEnd {
  int exitCode = 0;
  std::string message;  // French, UTF-8; empty for nothing
};

px3::set::OpenedLine OpenSerial(px3::Clock& clock, const px3::Settings& settings) {
  // On the screens' own clock, whatever PX3_SIM_SPEED says (a speed not
  // understood is refused all the same): the terminal's timings are the
  // line's, and a sped-up clock would shorten the messages' pauses too.
  return px3::set::OpenSetLine(settings.serial.c_str(), clock,
                               px3::set::SimulatedSettingOf(settings));
}

px3::set::OpenedDevice Opened(px3::set::OpenedLine chosen) {
  return {std::move(chosen.device), std::move(chosen.problem), std::move(chosen.reason)};
}

RunEnd Run(const px3::Settings& settings) {
  // Declared here so that they are gone, and the terminal given back, before
  // main reports a stop.
  px3::RealClock clock;
  // Before any file or device is opened: a signal while one is opened or
  // read is answered like any other, and a fatal one gives the terminal back.
  px3::SignalWatch signals(clock.notifyFd());
  // The serial line (or the simulated set) lives from before the screen is
  // taken until after it is given back; one busy or missing now is tried
  // again at each visit of "EEPROM".
  px3::set::OpenedLine first = OpenSerial(clock, settings);
  if (!first.settingProblem.empty()) return {2, first.settingProblem};
  auto* const simulated = first.simulated;
  const std::string deviceName = first.name;
  px3::set::SerialLine serial(Opened(std::move(first)),
                              [&clock, &settings] { return Opened(OpenSerial(clock, settings)); });
  // Ctrl-C asks before an edited configuration is lost (see Application).
  px3::NcursesTerminal terminal(
      clock, {.type = settings.term.empty() ? nullptr : settings.term.c_str(),
              .signals = &signals,
              .interruptAsks = true});
  px3::Console console(terminal, clock);
  px3::Application application(console, serial, deviceName, settings);
  RunEnd end{application.Run(), application.startupProblem()};
  // A line that could not be opened was shown on "EEPROM", and a simulated
  // set that could not keep its memory refused what was sent; the reasons
  // are left here for the technician after the screen is gone.
  for (const std::string& said : {serial.reason(), px3::set::SimulatedStoreProblem(simulated)}) {
    if (said.empty()) continue;
    if (!end.message.empty()) end.message += "\npx3 : ";
    end.message += said;
  }
  return end;
}

bool IsSignalStop(int code) { return code > 128 && code < 128 + 65; }

}  // namespace

int main(int argc, char** argv) {
  // The only place px3 reads its environment.
  const px3::Settings settings =
      px3::ReadSettings([](const char* name) -> const char* { return std::getenv(name); });
  if (argc > 1) {
    try {
      // Standard output through a stream that keeps the reason of a failed
      // write (a full disk, a closed pipe), which the command line reports.
      px3::DescriptorOutputStream out(STDOUT_FILENO);
      return px3::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                      {out, std::cerr, &std::cin}, settings);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "px3 : erreur interne : %s\n", e.what());
      return 70;
    }
  }
  try {
    const RunEnd end = Run(settings);
    if (!end.message.empty())
      std::fputs(px3::Wrapped("px3 : " + end.message, px3::kTextColumns, 6).c_str(),
                 stderr);
    return end.exitCode;
  } catch (const px3::ProgramStop& stop) {
    if (!IsSignalStop(stop.exitCode())) std::fprintf(stderr, "px3 : %s\n", stop.what());
    return stop.exitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "px3 : erreur interne : %s\n", e.what());
    return 70;
  }
}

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
#include "shell/main_menu.h"
#include "sim/device_choice.h"
#include "tui/console.h"

namespace {

int Run(std::string& missingFile) {
  // Declared here so that they are gone, and the terminal given back, before
  // main reports a stop.
  px3::RealClock clock;
  // Before any file or device is opened: a signal while one is opened or
  // read is answered like any other, and a fatal one gives the terminal back.
  px3::SignalWatch signals(clock.notifyFd());
  // The serial line (or the simulated set) lives from before the screen is
  // taken until after it is given back.
  px3::sim::ChosenDevice serial = px3::sim::OpenChosenDevice(std::getenv("PX3_SERIAL"), clock);
  // Ctrl-C asks before an edited configuration is lost (see Application).
  px3::NcursesTerminal terminal(clock, {.signals = &signals, .interruptAsks = true});
  px3::Console console(terminal, clock);
  px3::Application application(console, serial.device.get(), serial.problem);
  const int code = application.Run();
  missingFile = application.missingStartupFile();
  return code;
}

bool IsSignalStop(int code) { return code > 128 && code < 128 + 65; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    try {
      return px3::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                      {std::cout, std::cerr});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "px3: %s\n", e.what());
      return 70;
    }
  }
  try {
    std::string missingFile;
    const int code = Run(missingFile);
    // Said once the terminal is back, so it stays on the screen.
    if (!missingFile.empty())
      std::fprintf(stderr,
                   "px3 : %s manque dans ce dossier ; « px3 init » le crée (puis relancez px3)\n",
                   missingFile.c_str());
    return code;
  } catch (const px3::ProgramStop& stop) {
    if (!IsSignalStop(stop.exitCode())) std::fprintf(stderr, "px3: %s\n", stop.what());
    return stop.exitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "px3: %s\n", e.what());
    return 70;
  }
}

// px3: the personalisation software of the VE40, VU80, ZA160 and RI450 radio
// sets. It reads no command line and works in its current directory.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/ncurses_terminal.h"
#include "platform/real_clock.h"
#include "platform/stop.h"
#include "shell/main_menu.h"
#include "sim/device_choice.h"
#include "tui/console.h"

namespace {

int Run() {
  // Declared here so that they are gone, and the terminal given back, before
  // main reports a stop.
  px3::RealClock clock;
  // The serial line (or the simulated set) lives from before the screen is
  // taken until after it is given back.
  px3::sim::ChosenDevice serial = px3::sim::OpenChosenDevice(std::getenv("PX3_SERIAL"), clock);
  // Ctrl-C asks before an edited configuration is lost (see Application).
  px3::NcursesTerminal terminal(clock, px3::TerminalDevice{.interruptAsks = true});
  px3::Console console(terminal, clock);
  px3::Application application(console, serial.device.get(), serial.problem);
  return application.Run();
}

bool IsSignalStop(int code) { return code > 128 && code < 128 + 65; }

}  // namespace

int main() {
  try {
    return Run();
  } catch (const px3::ProgramStop& stop) {
    if (!IsSignalStop(stop.exitCode())) std::fprintf(stderr, "px3: %s\n", stop.what());
    return stop.exitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "px3: %s\n", e.what());
    return 70;
  }
}

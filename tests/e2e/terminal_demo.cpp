// A small program on the real terminal, clock and console, for the
// end-to-end test of the terminal backend: it draws a frame with code page
// 437 characters and colours, and shows the codes of the keys typed.
//   q: quit (exit 0)    s: stop the program with code 42
#include <cstdio>
#include <string>

#include "platform/text/cp437.h"
#include "platform/terminal/ncurses_terminal.h"
#include "platform/time/real_clock.h"
#include "platform/process/signal_watch.h"
#include "platform/process/stop.h"
#include "tui/console.h"

namespace {

using namespace px3;

void Frame(Console& c, int x1, int y1, int x2, int y2, std::uint8_t attr) {
  for (int x = x1 + 1; x < x2; ++x) {
    c.PutCell(x, y1, 205, attr);
    c.PutCell(x, y2, 205, attr);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    c.PutCell(x1, y, 186, attr);
    c.PutCell(x2, y, 186, attr);
  }
  c.PutCell(x1, y1, 201, attr);
  c.PutCell(x2, y1, 187, attr);
  c.PutCell(x1, y2, 200, attr);
  c.PutCell(x2, y2, 188, attr);
}

void Text(Console& c, int x, int y, std::string_view cp437, std::uint8_t attr) {
  for (char ch : cp437) c.PutCell(x++, y, static_cast<std::uint8_t>(ch), attr);
}

int Run() {
  RealClock clock;
  SignalWatch signals(clock.notifyFd());
  NcursesTerminal terminal(clock, {.signals = &signals});
  Console console(terminal, clock);
  console.SetScreenMode(console.currentMode());

  Frame(console, 1, 1, 80, 25, 0x1F);
  Text(console, 3, 1, " Démo du terminal "_cp, 0x1E);
  Text(console, 3, 3, console.IsMonochrome() ? "monochrome"_cp : "couleurs"_cp, 0x07);
  for (int i = 0; i < 16; ++i) console.PutCell(3 + i, 5, 176, static_cast<std::uint8_t>(i));
  Text(console, 3, 7, "\x18\x19\x1a\x1b àéèçù"_cp, 0x70);
  Text(console, 3, 25, " q : sortie "_cp, 0x1E);

  std::string last;
  for (;;) {
    Text(console, 3, 10, "Touche : "_cp, 0x07);
    Text(console, 12, 10, last + "          ", 0x0F);
    std::uint8_t code = console.ReadKey();
    if (code == 'q') return 0;
    if (code == 's') Stop(42, "stop asked");
    last = std::to_string(code);
    if (code == 0) last += " " + std::to_string(console.ReadKey());
  }
}

}  // namespace

int main() {
  try {
    return Run();
  } catch (const px3::ProgramStop& stop) {
    std::fprintf(stderr, "terminal_demo: %s\n", stop.what());
    return stop.exitCode();
  }
}

// The built px3 in a pseudo-terminal with the simulated set, timed as a
// user sees it. Figures, as ratios to their floors or anchors:
//   KeyToMenuBar        key leaving the welcome help -> first bytes of the bar;
//                       x_flush: that time / the help's own 100 ms keyboard flush
//   ProgramInTheScreens "Programmation" chosen -> "programmation terminée";
//                       x_floor: that time / the floor of the exchange (link_measures.h);
//                       cpu_pct: px3's CPU meanwhile (from /proc/PID/stat), % of one core
//   IdleInTheMenus      cpu_pct of px3 waiting in its menus (0 when it sleeps)
//   MemoryInTheMenus    px3 in its menus, from /proc/PID/smaps_rollup and
//                       status: private_kib (its own resident pages), rss_kib,
//                       pss_kib, peak_kib (VmHWM); and x_dialog_private,
//                       x_dialog_peak: those / dialog(1)'s showing a menu of
//                       the same items, where dialog is installed
//   StartOfHelp         `px3 --help` started and ended, its output thrown
//                       away: help_ms, and x_dialog: that / `dialog --help`,
//                       the two run in turn (medians), where dialog is installed
//   SecondMakeRun       `make run` with nothing to rebuild -> px3's first byte;
//                       x_anchor: that time / 400 ms
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "image/config_file.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "link_measures.h"
#include "process_memory.h"
#include "program_terminal.h"
#include "sim/simulated_radio.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3 {
namespace {

using bench::ProgramTerminal;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double kFlushMs = 100;
constexpr double kSecondRunAnchorMs = 400;

// A working directory of its own with the shipped files.
struct Folder {
  Folder() {
    std::filesystem::create_directories(path);
    for (const char* name : {"PROGDEF.PX3", "px3aide.hlp"})
      std::filesystem::copy_file(std::filesystem::path(PX3_DATA_DIR) / name, path / name);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("px3_screens_bench_" + std::to_string(getpid()));
};

// px3 started and its welcome help shown.
struct Px3 {
  explicit Px3(const Folder& folder)
      : terminal({PX3_PROGRAM}, folder.path,
                 {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"PX3_SERIAL", "sim"}}) {
    ProgramTerminal::Time at;
    ok = terminal.WaitFor("AIDE", 0, at);
    terminal.Settle(300);
  }
  // Leaves the welcome help; the moments of the key and of the bar.
  bool ToMenuBar(ProgramTerminal::Time& keyAt, ProgramTerminal::Time& barAt) {
    const std::size_t mark = terminal.Mark();
    keyAt = terminal.Type("\r");
    if (!terminal.WaitFor("Personnalisa.", mark, barAt)) return false;
    terminal.Settle(300);  // past the bar's own flush
    return true;
  }
  ProgramTerminal terminal;
  bool ok = false;
};

// The floor of a programming, from the lines of one run on the virtual clock
// (the lines' lengths and the set's answers do not depend on the bytes).
double ProgrammingFloorMs() {
  const Folder folder;
  testing::VirtualClock clock;
  sim::SimulatedRadio radio(clock, std::make_unique<testing::VirtualScheduler>(clock),
                            {folder.path / "RADIO.SIM", folder.path / "PROGDEF.PX3"});
  SerialPort port(radio, clock);
  EepromImage image{};
  SRecordLink link(port, image, LinkStop::Never());
  link.ProgramRadio();
  return bench::FloorMs(radio.stats().log);
}

void KeyToMenuBar(benchmark::State& state) {
  const Folder folder;
  double totalMs = 0;
  for (auto _ : state) {
    Px3 px3(folder);
    ProgramTerminal::Time keyAt, barAt;
    if (!px3.ok || !px3.ToMenuBar(keyAt, barAt)) {
      state.SkipWithError("px3 did not show its menu bar");
      return;
    }
    const double ms = Ms(barAt - keyAt).count();
    totalMs += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  const double mean = totalMs / static_cast<double>(state.iterations());
  state.counters["key_to_bar_ms"] = mean;
  state.counters["x_flush"] = mean / kFlushMs;
}
BENCHMARK(KeyToMenuBar)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void ProgramInTheScreens(benchmark::State& state) {
  const double floorMs = ProgrammingFloorMs();
  const Folder folder;
  Px3 px3(folder);
  ProgramTerminal& t = px3.terminal;
  ProgramTerminal::Time keyAt, at;
  // "EEPROM" by its first letter, connected, then its menu (its items' first
  // letters have colours of their own).
  if (!px3.ok || !px3.ToMenuBar(keyAt, at) || (t.Type("\x1b[He"), !t.WaitFor("rog. d", 0, at))) {
    state.SkipWithError("px3 did not open its EEPROM menu");
    return;
  }
  t.Settle(300);
  double totalMs = 0, cpuMs = 0;
  for (auto _ : state) {
    const std::size_t mark = t.Mark();
    const double cpuStart = bench::ProcessCpuMs(t.pid());
    keyAt = t.Type("\r");  // "Programmation", the first item
    if (!t.WaitFor("terminée", mark, at, 60'000)) {
      state.SkipWithError("the programming did not end");
      return;
    }
    cpuMs += bench::ProcessCpuMs(t.pid()) - cpuStart;
    const double ms = Ms(at - keyAt).count();
    totalMs += ms;
    state.SetIterationTime(ms / 1000.0);
    t.Settle(2500);  // "programmation terminée" stays two seconds
  }
  state.counters["floor_ms"] = floorMs;
  state.counters["x_floor"] = totalMs / (floorMs * static_cast<double>(state.iterations()));
  state.counters["cpu_pct"] = 100.0 * cpuMs / totalMs;
}
BENCHMARK(ProgramInTheScreens)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void IdleInTheMenus(benchmark::State& state) {
  const Folder folder;
  Px3 px3(folder);
  ProgramTerminal::Time keyAt, barAt;
  if (!px3.ok || !px3.ToMenuBar(keyAt, barAt)) {
    state.SkipWithError("px3 did not show its menu bar");
    return;
  }
  double cpuMs = 0, wallMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = bench::ProcessCpuMs(px3.terminal.pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    cpuMs += bench::ProcessCpuMs(px3.terminal.pid()) - cpuStart;
    wallMs += Ms(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["cpu_pct"] = 100.0 * cpuMs / wallMs;
}
BENCHMARK(IdleInTheMenus)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// dialog(1) showing a menu of the items of px3's "Personnalisa." pull-down,
// in the same terminal; nothing where dialog is not installed.
std::optional<bench::ProcessMemory> DialogMemory(const Folder& folder) {
  if (::access("/usr/bin/dialog", X_OK) != 0) return std::nullopt;
  ProgramTerminal dialog({"/usr/bin/dialog", "--menu", "Personnalisation", "20", "60", "10", "1",
                          "Divers", "2", "Canaux", "3", "Appel Selectif", "4", "Fonctionnalites",
                          "5", "Affichage"},
                         folder.path, {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}});
  ProgramTerminal::Time at;
  if (!dialog.WaitFor("Affichage", 0, at)) return std::nullopt;
  dialog.Settle(300);
  const bench::ProcessMemory memory = bench::MemoryOf(dialog.pid());
  if (!memory.ok()) return std::nullopt;
  return memory;
}

void MemoryInTheMenus(benchmark::State& state) {
  const Folder folder;
  bench::ProcessMemory memory;
  for (auto _ : state) {
    Px3 px3(folder);
    ProgramTerminal::Time keyAt, barAt;
    if (!px3.ok || !px3.ToMenuBar(keyAt, barAt)) {
      state.SkipWithError("px3 did not show its menu bar");
      return;
    }
    memory = bench::MemoryOf(px3.terminal.pid());
    if (!memory.ok()) {
      state.SkipWithError("no /proc/PID/smaps_rollup to read");
      return;
    }
  }
  state.counters["private_kib"] = memory.privateKib;
  state.counters["rss_kib"] = memory.rssKib;
  state.counters["pss_kib"] = memory.pssKib;
  state.counters["peak_kib"] = memory.peakKib;
  if (const auto dialog = DialogMemory(folder)) {
    state.counters["x_dialog_private"] = memory.privateKib / dialog->privateKib;
    state.counters["x_dialog_peak"] = memory.peakKib / dialog->peakKib;
  }
}
BENCHMARK(MemoryInTheMenus)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Milliseconds from starting `argv` (its output to /dev/null) to its end.
double RunMs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return started ? Ms(end - start).count() : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void StartOfHelp(benchmark::State& state) {
  constexpr int kRuns = 200;
  const bool dialog = ::access("/usr/bin/dialog", X_OK) == 0;
  std::vector<double> px3Ms, dialogMs;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      px3Ms.push_back(RunMs({PX3_PROGRAM, "--help"}));
      if (dialog) dialogMs.push_back(RunMs({"/usr/bin/dialog", "--help"}));
    }
    state.SetIterationTime(Median(px3Ms) / 1000.0);
  }
  state.counters["help_ms"] = Median(px3Ms);
  if (dialog) state.counters["x_dialog"] = Median(px3Ms) / Median(dialogMs);
}
BENCHMARK(StartOfHelp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The warnings setting the build tree was configured with, so that make
// finds nothing to configure again.
std::string ConfiguredWerror() {
  std::ifstream cache(std::filesystem::path(PX3_BUILD_DIR) / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);)
    if (line.rfind("PX3_WERROR:BOOL=", 0) == 0) return line.substr(16);
  return "OFF";
}

void SecondMakeRun(benchmark::State& state) {
  const Folder folder;
  const std::vector<std::string> make = {"make", "-s", "-C", PX3_SOURCE_DIR, "run",
                                         std::string("BUILD_DIR=") + PX3_BUILD_DIR,
                                         "DEMO_DIR=" + folder.path.string(),
                                         "WERROR=" + ConfiguredWerror()};
  {
    // The first run may build; only the ones after it are timed.
    ProgramTerminal first(make, folder.path, {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}});
    ProgramTerminal::Time at;
    if (!first.WaitFor("AIDE", 0, at, 600'000)) {
      state.SkipWithError("make run did not start px3");
      return;
    }
  }
  double totalMs = 0;
  for (auto _ : state) {
    ProgramTerminal run(make, folder.path, {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}});
    ProgramTerminal::Time at;
    if (!run.WaitForFirstByte(at)) {
      state.SkipWithError("make run did not start px3");
      return;
    }
    const double ms = Ms(at - run.started()).count();
    totalMs += ms;
    state.SetIterationTime(ms / 1000.0);
    run.WaitFor("AIDE", 0, at);
  }
  const double mean = totalMs / static_cast<double>(state.iterations());
  state.counters["start_ms"] = mean;
  state.counters["x_anchor"] = mean / kSecondRunAnchorMs;
}
BENCHMARK(SecondMakeRun)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px3

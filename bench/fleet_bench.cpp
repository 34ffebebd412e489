// A fleet of simulated sets programmed on 1, 2 and 4 ports at once on the
// real clock: each port a series of sets on its own clock, device and
// thread. Reports the wall time per set, the time a port spends on each of
// its sets against the floor the link's own timings impose (as in
// link_bench: the pauses before each line and byte, 9600 baud each way,
// the waits for "PROG" and "FIN"; the time a set takes to leave the line
// and the next to answer comes on top), and the CPU of the whole process
// per port (from /proc/PID/stat); x_floor is a port's time per set / the
// floor. PX3_BENCH_SETS sets the size of the fleet (20 by default).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "journal/read_copies.h"
#include "fleet/local_queue.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "fleet/fleet_run.h"
#include "image/config_file.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "link_measures.h"
#include "platform/time/real_clock.h"
#include "sim/set_series.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3 {
namespace {

// The floor of the exchanges in `log` (link_measures.h), and how many
// programmings it holds.
std::pair<double, int> Floor(const std::vector<sim::RadioLogEntry>& log) {
  const auto programmings = std::count_if(log.begin(), log.end(), [](const sim::RadioLogEntry& e) {
    return e.fromPc && e.bytes == "S0PROG";
  });
  return {bench::FloorMs(log), static_cast<int>(programmings)};
}

int FleetSize() {
  const char* setting = std::getenv("PX3_BENCH_SETS");
  const int n = setting ? std::atoi(setting) : 20;
  return std::clamp(n, 1, 999);
}

void ProgramFleet(benchmark::State& state) {
  const int portCount = static_cast<int>(state.range(0));
  const int sets = FleetSize();
  const auto dir =
      std::filesystem::temp_directory_path() / ("px3_fleet_bench_" + std::to_string(getpid()));
  double wallMs = 0, cpuMs = 0, floorMs = 0;
  int floorSets = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EepromImage factory{};
    ReadConfigFile(std::filesystem::path(PX3_SOURCE_DIR) / "data" / "PROGDEF.PX3", factory);
    WriteConfigFile(dir / "PROGDEF.PX3", factory);
    std::string table = "serie;sequence.identite.tons\n";
    for (int i = 1; i <= sets; ++i)
      table += std::to_string(100000 + i) + ";" + std::to_string(20000 + i) + "\n";
    const fleet::Preparation prepared = fleet::PrepareSets(factory, table);
    if (!prepared.ok() ||
        !fleet::WriteFleet(dir / "lot", prepared.sets, "PROGDEF.PX3", "", "plan.csv", table).ok()) {
      state.SkipWithError("the fleet could not be prepared");
      break;
    }
    const fleet::Fleet fleet = *fleet::ReadFleet(dir / "lot").fleet;

    struct Port {
      explicit Port(const std::filesystem::path& dir, int n) {
        auto owned = std::make_unique<sim::SimulatedRadio>(
            clock, std::make_unique<sim::ThreadScheduler>(clock),
            sim::RadioFiles{dir / ("RADIO" + std::to_string(n) + ".SIM"), dir / "PROGDEF.PX3"});
        radio = owned.get();
        series = std::make_unique<sim::SetSeries>(std::move(owned),
                                                  std::make_unique<sim::ThreadScheduler>(clock));
      }
      RealClock clock;
      sim::SimulatedRadio* radio;
      std::unique_ptr<sim::SetSeries> series;
    };
    std::vector<std::unique_ptr<Port>> owned;
    std::vector<fleet::FleetPort> ports;
    for (int i = 1; i <= portCount; ++i) {
      owned.push_back(std::make_unique<Port>(dir, i));
      ports.push_back({.name = "sim:" + std::to_string(i),
                       .device = owned.back()->series.get(),
                       .clock = &owned.back()->clock});
    }
    std::vector<std::string> serials;
    for (const fleet::FleetSet& set : fleet.sets) serials.push_back(set.serial);
    fleet::LocalFleetQueue book(serials);
    std::mutex copies;
    const fleet::FleetRunSetup setup{
        .fleet = fleet,
        .queue = book,
        .keepBackup = [&](const EepromImage& image) -> set::CopyKept {
          std::lock_guard lock(copies);
          const ReadCopy kept = KeepReadCopy(dir / "lot" / "sauvegardes", image, std::tm{});
          return kept ? set::CopyKept{.name = kept.path.string()}
                      : set::CopyKept{.problem = kept.reason};
        },
        .journalFile = dir / "lot" / "sauvegardes" / "journal.sqlite"};

    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = bench::ProcessCpuMs();
    fleet::RunFleet(setup, ports);
    cpuMs += bench::ProcessCpuMs() - cpuStart;
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const auto& port : owned) {
      const auto [floor, programmings] = Floor(port->radio->stats().log);
      floorMs += floor;
      floorSets += programmings;
    }
    if (!book.AllProgrammed()) {
      state.SkipWithError("the fleet was not programmed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
  const double n = static_cast<double>(state.iterations());
  state.counters["sets"] = sets;
  state.counters["wall_ms_per_set"] = wallMs / n / sets;
  state.counters["port_ms_per_set"] = wallMs / n / sets * portCount;
  state.counters["floor_ms_per_set"] = floorSets > 0 ? floorMs / floorSets : 0;
  // A port's time on each set against the floor of its exchanges (the set
  // leaving the line and the next one answering come on top).
  if (floorSets > 0) state.counters["x_floor"] = (wallMs / n / sets * portCount) / (floorMs / floorSets);
  state.counters["cpu_pct_per_port"] = 100.0 * cpuMs / wallMs / portCount;
}

BENCHMARK(ProgramFleet)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace px3

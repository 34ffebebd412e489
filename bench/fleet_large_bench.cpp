// A fleet of 100 000 sets (PX3_BENCH_LARGE_SETS), each step the built px3
// on its own, against the same steps on a tenth of it:
//
//   Prepare/sets:N   px3 fleet prepare of a table of N rows
//   Status/sets:N    px3 fleet status of that fleet
//   Start/sets:N     px3 fleet program of it on one port, from its start to
//                    its port's first line (a port that does not exist, so
//                    the run ends there: everything before the first set)
//
// Each reports seconds, peak_mb (the process's largest resident memory),
// us_per_set, and x_linear: us_per_set over that of the tenth (1 when the
// step grows as the fleet does). Status and Start report x_goal: seconds
// over the goal (2 s for the status, 1 s for the start).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "timed_program.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

int LargeFleet() {
  const char* setting = std::getenv("PX3_BENCH_LARGE_SETS");
  const int n = setting ? std::atoi(setting) : 100'000;
  return std::clamp(n, 10, 700'000);
}

// A folder of the benchmark's own, removed with it.
struct Scratch {
  Scratch() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Scratch() { fs::remove_all(path); }
  const fs::path path =
      fs::temp_directory_path() / ("px3_fleet_large_bench_" + std::to_string(getpid()));
};

// Rows of distinct serials and identities (five tones of fifteen, the
// factory's own left out).
std::string Table(int sets) {
  static constexpr char kTones[] = "0123456789ABCDE";
  std::string table = "serie;sequence.identite.tons\n";
  for (int n = 0, i = 0; n < sets; ++i) {
    std::string tones(5, '0');
    for (int k = 4, v = i; k >= 0; --k, v /= 15) tones[static_cast<std::size_t>(k)] = kTones[v % 15];
    if (tones == "21437") continue;
    table += std::to_string(100000 + n++) + ";" + tones + "\n";
  }
  return table;
}

// One fleet for each size, prepared once: the later steps read it.
struct Prepared {
  Scratch scratch;
  std::map<int, fs::path> folders;
};

Prepared& Fleets() {
  static Prepared prepared;
  return prepared;
}

// Each step's microseconds a set, by the fleet's size, for x_linear.
std::map<std::string, std::map<int, double>>& PerSet() {
  static std::map<std::string, std::map<int, double>> perSet;
  return perSet;
}

void Report(benchmark::State& state, const std::string& step, int sets,
            const bench::TimedProgram& program, double seconds, double goalSeconds) {
  state.SetIterationTime(seconds);
  const double usPerSet = 1e6 * seconds / sets;
  state.counters["seconds"] = seconds;
  state.counters["peak_mb"] = program.peakMb();
  state.counters["us_per_set"] = usPerSet;
  PerSet()[step][sets] = usPerSet;
  if (const auto& known = PerSet()[step]; known.contains(sets / 10))
    state.counters["x_linear"] = usPerSet / known.at(sets / 10);
  if (goalSeconds > 0) state.counters["x_goal"] = seconds / goalSeconds;
}

void Prepare(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const fs::path dir = Fleets().scratch.path / std::to_string(sets);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(PX3_SOURCE_DIR) / "data" / "PROGDEF.PX3", dir / "PROGDEF.PX3");
    std::ofstream(dir / "plan.csv", std::ios::binary) << Table(sets);
    bench::TimedProgram program({PX3_PROGRAM, "fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"},
                                dir, {});
    if (program.Wait() != 0) {
      state.SkipWithError(("not prepared (" + program.ending() + "): " + program.Tail()).c_str());
      return;
    }
    Fleets().folders[sets] = dir;
    Report(state, "prepare", sets, program, Seconds(program.ended() - program.started()).count(), 0);
  }
}

void Status(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!Fleets().folders.contains(sets)) {
      state.SkipWithError("no fleet prepared (Prepare runs first)");
      return;
    }
    bench::TimedProgram program({PX3_PROGRAM, "fleet", "status", "lot"}, Fleets().folders[sets], {});
    // 1: not every set programmed, as a fresh fleet is.
    if (program.Wait() != 1 || program.lines().size() != static_cast<std::size_t>(sets) + 1) {
      state.SkipWithError(("status (" + program.ending() + "): " + program.Tail()).c_str());
      return;
    }
    Report(state, "status", sets, program, Seconds(program.ended() - program.started()).count(), 2);
  }
}

void Start(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (!Fleets().folders.contains(sets)) {
      state.SkipWithError("no fleet prepared (Prepare runs first)");
      return;
    }
    bench::TimedProgram program(
        {PX3_PROGRAM, "fleet", "program", "lot", "--port", "/dev/px3-bench-absent"},
        Fleets().folders[sets], {});
    program.Wait();
    if (program.lines().empty() || program.lines().front().text.rfind("/dev/px3-bench-absent", 0) != 0) {
      state.SkipWithError(("no port started: " + program.Tail()).c_str());
      return;
    }
    Report(state, "start", sets, program,
           Seconds(program.lines().front().at - program.started()).count(), 1);
  }
}

}  // namespace
}  // namespace px3

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int large = px3::LargeFleet();
  for (const auto& [name, step] : {std::pair{"Prepare", &px3::Prepare}, std::pair{"Status", &px3::Status},
                                   std::pair{"Start", &px3::Start}})
    benchmark::RegisterBenchmark(name, step)
        ->ArgName("sets")
        ->Arg(large / 10)
        ->Arg(large)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

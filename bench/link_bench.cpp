// Programming and verifying the simulated radio on the real clock, against
// the floor the link's own timings impose (see link_measures.h), and the
// link left idle. Figures, as ratios where there is something to compare:
//   x_floor      wall time / floor (1.000 is the floor itself); also for each phase
//   x_bare       the machine's own lateness: a bare loop of the floor's waits, run
//                after each exchange in the same run, / floor
//   x_own        px3's own share: x_floor / x_bare (1.000: px3 adds nothing to the
//                waits it cannot avoid)
//   gap_*_ms     the pauses between the bytes of a line: min, mean, max (4 ms each at best, never less)
//   x_pause      mean pause / 4 ms
//   cpu_pct      CPU of the whole process (the program, the set's timer thread) in % of one core
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "link_measures.h"
#include "platform/time/real_clock.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3 {
namespace {

using bench::TimedLine;

// The simulated set in a directory of its own, on the real clock.
struct Rig {
  Rig() {
    std::filesystem::create_directories(dir);
    EepromImage factory;
    factory.fill(0x5A);
    WriteConfigFile(files.factory, factory);
    for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 13);
  }
  ~Rig() { std::filesystem::remove_all(dir); }

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("px3_bench_" + std::to_string(getpid()));
  sim::RadioFiles files{dir / "RADIO.SIM", dir / "PROGDEF.PX3"};
  EepromImage image;
  RealClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<sim::ThreadScheduler>(clock), files};
  TimedLine line{radio, clock};
  SerialPort port{line, clock};
  SRecordLink link{port, image, LinkStop::Never()};
};

// One phase of the exchange: its wall time, its floor and the waits that
// make it.
struct Phase {
  double wallMs = 0, floorMs = 0;
  std::vector<double> waitsMs;
  template <typename Run>
  void Measure(Rig& rig, Run run) {
    const std::size_t logBefore = rig.radio.stats().log.size();
    const auto start = std::chrono::steady_clock::now();
    run();
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::vector<sim::RadioLogEntry> log = rig.radio.stats().log;
    const std::vector<sim::RadioLogEntry> mine(log.begin() + static_cast<std::ptrdiff_t>(logBefore),
                                               log.end());
    floorMs += bench::FloorMs(mine);
    const std::vector<double> waits = bench::FloorWaitsMs(mine);
    waitsMs.insert(waitsMs.end(), waits.begin(), waits.end());
  }
};

void ProgramAndVerify(benchmark::State& state) {
  Rig rig;
  Phase program, verify;
  double cpuMs = 0, bareMs = 0;
  std::vector<TimedLine::Write> writes;
  for (auto _ : state) {
    rig.line.Clear();
    program.waitsMs.clear();
    verify.waitsMs.clear();
    const double cpuStart = bench::ProcessCpuMs();
    rig.link.ClearLinkFlags();
    program.Measure(rig, [&] { rig.link.ProgramRadio(); });
    EepromImage verifyImage{};
    if (!rig.link.linkFailed()) verify.Measure(rig, [&] { rig.link.ReadRadio(verifyImage); });
    cpuMs += bench::ProcessCpuMs() - cpuStart;
    writes.insert(writes.end(), rig.line.writes().begin(), rig.line.writes().end());
    if (rig.link.linkFailed() || rig.link.linkAborted() || !ProgrammedBytesMatch(verifyImage, rig.image)) {
      state.SkipWithError("programming or verification failed");
      return;
    }
    // The same waits bare, at once after, on the same machine's load.
    state.PauseTiming();
    bareMs += bench::BareWaitsMs(program.waitsMs) + bench::BareWaitsMs(verify.waitsMs);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  const double wallMs = program.wallMs + verify.wallMs, floorMs = program.floorMs + verify.floorMs;
  const bench::GapStats gaps = bench::GapsWithinLines(writes);
  state.counters["x_floor"] = wallMs / floorMs;
  state.counters["x_floor_program"] = program.wallMs / program.floorMs;
  state.counters["x_floor_verify"] = verify.wallMs / verify.floorMs;
  state.counters["x_bare"] = bareMs / floorMs;
  state.counters["x_own"] = (wallMs / floorMs) / (bareMs / floorMs);
  state.counters["wall_ms"] = wallMs / n;
  state.counters["floor_ms"] = floorMs / n;
  state.counters["gap_min_ms"] = gaps.minMs;
  state.counters["gap_mean_ms"] = gaps.meanMs;
  state.counters["gap_max_ms"] = gaps.maxMs;
  state.counters["x_pause"] = gaps.meanMs / static_cast<double>(SerialPort::kBytePause);
  state.counters["cpu_pct"] = 100.0 * cpuMs / wallMs;
}
BENCHMARK(ProgramAndVerify)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The port open, the set connected and nothing sent: no CPU at all.
void Idle(benchmark::State& state) {
  Rig rig;
  if (!rig.link.IdentifyRadio()) {
    state.SkipWithError("the simulated set did not answer");
    return;
  }
  double wallMs = 0, cpuMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = bench::ProcessCpuMs();
    rig.clock.Delay(3000);
    cpuMs += bench::ProcessCpuMs() - cpuStart;
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["cpu_pct"] = 100.0 * cpuMs / wallMs;
}
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace px3

// Programming and verifying the simulated radio on the real clock, against
// the floor the link's own timings impose: 2 ms before each line, 4 ms
// before each byte the PC sends, 10 bits a byte at 9600 baud each way, the
// 20 ms wait for the answer to "PROG" and the first 1000 ms wait after "FIN".
// Reports the wall time, how far above the floor it is, and the CPU time of
// the whole process (the program, the radio's timer thread).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/real_clock.h"
#include "sim/simulated_radio.h"
#include "sim/thread_scheduler.h"

namespace px3 {
namespace {

constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The floor of the exchanges in `log`: the PC's lines with their pauses,
// then what the PC must wait for before its next line.
double FloorMs(const std::vector<sim::RadioLogEntry>& log) {
  double floor = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!log[i].fromPc) continue;
    const std::string& line = log[i].bytes;
    floor += SRecordLink::kLinePause + SerialPort::kBytePause * static_cast<double>(line.size() + 1);
    double answered = kByteMs;  // the CR still on the line
    for (std::size_t k = i + 1; k < log.size() && !log[k].fromPc; ++k)
      answered += kByteMs * static_cast<double>(log[k].bytes.size());
    if (line == "S0PROG") {
      floor += SRecordLink::kProgramReplyWait;
    } else if (line == "S9FIN") {
      floor += SRecordLink::kFinalReplyStep;
    } else if (line == "S0LECTURE") {
      floor += std::max<double>(SRecordLink::kReadReplyWait, answered);
    } else {
      floor += answered;
    }
  }
  return floor;
}

void ProgramAndVerify(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("px3_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  sim::RadioFiles files{dir / "RADIO.SIM", dir / "PROGDEF.PX3"};
  EepromImage factory;
  factory.fill(0x5A);
  WriteConfigFile(files.factory, factory);

  RealClock clock;
  sim::SimulatedRadio radio(clock, std::make_unique<sim::ThreadScheduler>(clock), files);
  SerialPort port(radio, clock);
  EepromImage image;
  for (std::size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<std::uint8_t>(i * 13);
  SRecordLink link(port, image, LinkKeyboard::None());

  double wallMs = 0, cpuMs = 0, floorMs = 0;
  for (auto _ : state) {
    const std::size_t logBefore = radio.stats().log.size();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMs();

    link.ClearLinkFlags();
    link.ProgramRadio();
    EepromImage verifyImage{};
    if (!link.linkFailed()) link.ReadRadio(verifyImage);

    cpuMs += CpuMs() - cpuStart;
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::vector<sim::RadioLogEntry> log = radio.stats().log;
    floorMs += FloorMs({log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end()});
    if (link.linkFailed() || link.linkAborted() || !ProgrammedBytesMatch(verifyImage, image)) {
      state.SkipWithError("programming or verification failed");
      break;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wall_ms"] = wallMs / n;
  state.counters["floor_ms"] = floorMs / n;
  state.counters["over_floor_pct"] = 100.0 * (wallMs - floorMs) / floorMs;
  state.counters["cpu_ms"] = cpuMs / n;
  state.counters["cpu_pct"] = 100.0 * cpuMs / wallMs;
  std::filesystem::remove_all(dir);
}

BENCHMARK(ProgramAndVerify)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace px3

#pragma once
// What the link's benchmarks measure and compare with: the floor that the
// link's own timings impose on an exchange, the pauses between the bytes
// the PC sends, and the CPU a process has used (from /proc/PID/stat, as an
// observer of the program would read it).
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/time/clock.h"
#include "platform/time/timer_slack.h"
#include "platform/serial/serial_device.h"
#include "sim/simulated_radio.h"

namespace px3::bench {

// One byte at 9600 baud, 10 bits.
inline constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;

// The waits that make the floor of the exchanges in `log`, in order, in
// milliseconds: 2 ms before each PC line, 4 ms before each of its bytes
// (its CR included, which then takes a byte's time on the line), the fixed
// waits after "PROG", "LECTURE" and "FIN", and the set's answer at 9600
// baud before the PC's next line.
inline std::vector<double> FloorWaitsMs(const std::vector<sim::RadioLogEntry>& log) {
  std::vector<double> waits;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!log[i].fromPc) continue;
    const std::string& line = log[i].bytes;
    waits.push_back(SRecordLink::kLinePause);
    waits.insert(waits.end(), line.size() + 1, static_cast<double>(SerialPort::kBytePause));
    double answered = kByteMs;  // the CR still on the line
    for (std::size_t k = i + 1; k < log.size() && !log[k].fromPc; ++k)
      answered += kByteMs * static_cast<double>(log[k].bytes.size());
    if (line == "S0PROG") {
      waits.push_back(SRecordLink::kProgramReplyWait);
    } else if (line == "S9FIN") {
      waits.push_back(SRecordLink::kFinalReplyStep);
    } else if (line == "S0LECTURE") {
      waits.push_back(std::max<double>(SRecordLink::kReadReplyWait, answered));
    } else {
      waits.push_back(answered);
    }
  }
  return waits;
}

// The floor itself: those waits end to end.
inline double FloorMs(const std::vector<sim::RadioLogEntry>& log) {
  double floor = 0;
  for (const double wait : FloorWaitsMs(log)) floor += wait;
  return floor;
}

// The machine's own lateness on those waits: a bare loop of them, each
// from the end of the one before, as the link waits (clock_nanosleep to a
// monotonic deadline, with the fine timer slack), nothing else done; its
// wall time in milliseconds.
inline double BareWaitsMs(const std::vector<double>& waitsMs) {
  const FineTimerSlack exactWaits;
  const auto start = std::chrono::steady_clock::now();
  for (const double wait : waitsMs) {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    const long long ns = static_cast<long long>(at.tv_nsec) + static_cast<long long>(wait * 1e6);
    at.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    at.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) continue;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds of CPU (user and system) process `pid` has used, from
// /proc/PID/stat; negative when it cannot be read. Counted in clock ticks
// (10 ms), so it suits runs of seconds.
inline double ProcessCpuMs(pid_t pid = getpid()) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, in parentheses, may hold blanks: fields count from
  // after its closing parenthesis (state is field 3, utime 14, stime 15).
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  double ticks = 0;
  for (int n = 3; n <= 15 && fields >> field; ++n)
    if (n >= 14) ticks += std::stod(field);
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The set's line with the moment of every byte the PC hands over.
class TimedLine : public SerialDevice {
 public:
  TimedLine(SerialDevice& line, Clock& clock) : line_(line), clock_(clock) {}

  void SetEventHandler(SerialEvents* handler) override { line_.SetEventHandler(handler); }
  void WriteByte(std::uint8_t byte) override {
    writes_.push_back({clock_.NowUs(), byte});
    line_.WriteByte(byte);
  }
  bool WaitTransmitterEmpty() override { return line_.WaitTransmitterEmpty(); }
  void SetRts(bool on) override { line_.SetRts(on); }
  bool Cts() override { return line_.Cts(); }
  void DeliverDueEvents() override { line_.DeliverDueEvents(); }

  struct Write {
    Clock::Us at;
    std::uint8_t byte;
  };
  const std::vector<Write>& writes() const { return writes_; }
  void Clear() { writes_.clear(); }

 private:
  SerialDevice& line_;
  Clock& clock_;
  std::vector<Write> writes_;
};

// The pauses between consecutive bytes of a line, in milliseconds.
struct GapStats {
  double minMs = 0, meanMs = 0, maxMs = 0;
  std::size_t count = 0;
};

inline GapStats GapsWithinLines(const std::vector<TimedLine::Write>& writes) {
  GapStats stats;
  double sum = 0, low = std::numeric_limits<double>::max(), high = 0;
  for (std::size_t i = 1; i < writes.size(); ++i) {
    if (writes[i - 1].byte == '\r') continue;  // the next line has its own pause
    const double gap = static_cast<double>(writes[i].at - writes[i - 1].at) / 1000.0;
    sum += gap;
    low = std::min(low, gap);
    high = std::max(high, gap);
    ++stats.count;
  }
  if (stats.count > 0) stats = {low, sum / static_cast<double>(stats.count), high, stats.count};
  return stats;
}

}  // namespace px3::bench

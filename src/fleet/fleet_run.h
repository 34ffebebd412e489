#pragma once
// A fleet programmed on several ports at once: one worker thread a port.
// Each worker waits (without a time limit) for a set to answer on its port
// and reads it, keeping that read as the set's backup. A set that already
// holds one of the fleet's files is said so; any other gets the next
// serial number of the queue, is programmed, verified by reading it back and
// recorded in the journal with its serial number, and the technician is
// told which serial to label it with. A set whose programming or
// verification fails is marked to do again, its serial offered again
// first. Then the worker waits for the set to leave the line (it stops
// answering) before it waits for the next one. A port whose device fails
// or vanishes stops alone.
//
// With a queue shared between benches, a worker that finds no serial free
// while other benches hold some, or the server away, keeps the set on the
// line and asks again every kClaimPauseMs; a serial another bench gave up
// comes with the backup that bench made, kept here too.
//
// Workers share nothing but the queue and the report: each has its own
// device, clock, conversation and journal connection.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_folder.h"
#include "platform/time/clock.h"
#include "platform/serial/serial_device.h"
#include "set/outcome.h"

namespace px3::fleet {

struct FleetPort {
  std::string name = {};                 // as given: "sim:1", "/dev/ttyUSB0"
  SerialDevice* device = nullptr;   // null when it could not be opened
  Clock* clock = nullptr;           // this port's own clock
  std::string problem = {};         // why it could not be opened (French)
  // False once the device has gone (an adapter pulled out).
  std::function<bool()> present = [] { return true; };
};

enum class PortStage {
  kWaiting,      // for a set to answer
  kReading,      // the set's backup
  kAwaitingSerial,  // none free now: held by other benches, or the server away
  kProgramming,
  kVerifying,
  kLeaving,      // waiting for the set to be taken off the line
  kEnded,
};

// What a worker tells, from its own thread; reports never overlap.
struct PortEvent {
  std::size_t port = 0;  // index in the ports given
  PortStage stage = PortStage::kWaiting;
  std::string serial = {};  // of the set on the port, once known
  int percent = -1;         // of the stage, -1 when it has none
  std::string said = {};    // what happened (French), empty for progress only
  bool partlyProgrammed = false;  // a stop left the set partly programmed
};

struct FleetRunSetup {
  const Fleet& fleet;
  FleetQueue& queue;
  // Keeps the backup read from each set (sauvegardes/).
  set::KeepCopy keepBackup;
  // Keeps the backup another bench made of the set whose serial this one
  // takes over (`bytes` of a .PX3 file named `name` there); returns where
  // it is now, or why it could not be kept.
  std::function<std::string(const std::string& serial, const std::string& name,
                            const std::string& bytes)>
      keepEarlierBackup = [](const std::string&, const std::string& name, const std::string&) {
        return name;
      };
  // The journal file; problems with it are said through `journalProblem`.
  std::filesystem::path journalFile;
  std::string journalServer = {};  // the shared journal, or empty
  std::string bench = {};  // this bench's name in the journal (PX3_BENCH); empty: the host's
  std::function<void(const std::string&)> journalProblem = [](const std::string&) {};
  // Ctrl-C: every port stops at its next wait.
  std::function<bool()> stopRequested = [] { return false; };
  std::function<void(const PortEvent&)> report = [](const PortEvent&) {};
  // Called on the calling thread once every worker has started; returns
  // when `allEnded` says so or a stop was asked (the caller then wakes the
  // ports' clocks). Empty: the workers are simply awaited.
  std::function<void(const std::function<bool()>& allEnded)> await = {};
  // A worker ended: wakes whoever waits in `await`.
  std::function<void()> portEnded = [] {};
  // A transfer fails after this long without a byte from the set.
  Clock::Ms silenceLimit = 30'000;
};

struct PortSummary {
  std::string name = {};
  std::string partlySerial = {};  // the serial of a set a stop left partly programmed
};

struct FleetRunResult {
  std::vector<PortSummary> ports;
};

// How a worker waits for a set to leave: it asks whether the set still
// answers, at most this long, then pauses before asking again.
inline constexpr Clock::Ms kLeaveProbeMs = 500;
inline constexpr Clock::Ms kLeavePauseMs = 1000;
// How often a worker with no serial free asks the queue again.
inline constexpr Clock::Ms kClaimPauseMs = 1000;
// The silence after which a transfer fails.
FleetRunResult RunFleet(const FleetRunSetup& setup, std::vector<FleetPort>& ports);

}  // namespace px3::fleet

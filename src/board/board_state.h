#pragma once
// What the workshop's board shows, as plain data: every lot with its
// progress, every run of fleet program with its ports' live lines, the last
// failures, and the counts /metrics gives. Read from the shared journal's
// server (board_reading.h) or from fleets' folders and their journal
// (local_reading.h); the page, the JSON and the metrics are renderings of
// it. Times are seconds since 1970 (UTC), 0 for none; every text is as it
// came from the database, to be escaped where it is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_run.h"

namespace px3::board {

using Seconds = std::int64_t;

struct LotView {
  std::string id = {};    // the fleet's id
  std::string name = {};  // its folder's name
  int sets = 0;
  int programmed = 0;
  int retry = 0;       // "à reprendre"
  int inProgress = 0;  // on a port now (counted in remaining too)
  int remaining = 0;   // neither programmed nor to do again
  int tried = 0;       // sets with at least one programming
  int firstPass = 0;   // programmed and verified at their first try
  Seconds first = 0;   // the first programming's start
  Seconds last = 0;    // the last programming or verification's end

  // firstPass / tried; nothing before any try.
  std::optional<double> FirstPassYield() const;
  // programmed / sets, 0 to 100.
  int PercentDone() const;
};

// When the lot should be done at the pace it has had since its first
// programming; nothing before one set is done, or once all are.
std::optional<Seconds> ExpectedEnd(const LotView& lot, Seconds now);

struct PortLive {
  std::string name = {};
  fleet::PortStage stage = fleet::PortStage::kWaiting;
  std::string serial = {};
  int percent = -1;  // of the stage, -1 when it has none
  std::string last = {};  // the last result said
  Seconds updated = 0;
};

// One run of fleet program on a bench.
struct RunView {
  std::string bench = {};
  std::string lot = {};      // the fleet's id
  std::string lotName = {};  // its folder's name, when the server knows the lot
  Seconds started = 0;
  Seconds heartbeat = 0;  // its last sign of life
  Seconds ended = 0;      // 0 while it runs
  bool silent = false;    // not ended, and no heartbeat for three of its periods
  std::vector<PortLive> ports = {};
};

struct FailureView {
  Seconds when = 0;
  std::string lot = {};
  std::string lotName = {};
  std::string serial = {};
  std::string bench = {};
  std::string port = {};
  std::string operation = {};  // French: "programmation", "vérification"
  std::string reason = {};     // the outcome with its reason
};

// Counts for the metrics, by lot, bench and port (and reason).
struct Count {
  std::string lot = {};
  std::string bench = {};
  std::string port = {};
  std::string reason = {};
  long long count = 0;
};

struct BoardState {
  Seconds now = 0;         // the time the state was read, on the server's clock
  bool reachable = true;   // false: the shared journal's server is away
  std::string problem = {};  // why (French; never the connection string)
  bool live = true;        // runs are published (a server); false for local folders
  std::vector<std::string> notes = {};  // what could not be read (French)
  std::vector<LotView> lots = {};  // newest first
  std::vector<RunView> runs = {};  // by bench, then start
  std::vector<FailureView> failures = {};  // newest first, at most kFailuresShown
  std::vector<Count> programmed = {};  // sets programmed and verified
  std::vector<Count> failed = {};      // programmings or verifications failed, by reason

  const LotView* FindLot(const std::string& id) const;
};

inline constexpr int kFailuresShown = 10;

}  // namespace px3::board

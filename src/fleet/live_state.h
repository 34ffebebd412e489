#pragma once
// What a fleet run shows now, published on the shared journal's server for
// the workshop's board: one row for the run (its bench, lot and heartbeat)
// and one a port (stage, serial, percent, last result), each change sent at
// once, progress at most once a second, then NOTIFY px3_board.
//
// Nothing of it holds up the line: the workers only leave the port's
// newest state here (an older one not yet sent is dropped), and a thread of
// its own with its own connection sends them. A server away is tried again
// every kLiveRetryMs meanwhile, the states kept, and nothing is said: the
// queue and the journal already tell the technician.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fleet/fleet_run.h"
#include "fleet/fleet_view.h"

namespace px3::fleet {

// The channel the board listens to.
inline constexpr std::string_view kBoardChannel = "px3_board";
inline constexpr std::int64_t kProgressPublishMs = 1000;
inline constexpr int kHeartbeatSeconds = 5;
inline constexpr std::int64_t kLiveRetryMs = 5000;

// The stage as the server keeps it, and back (nothing for another code).
std::string_view StageCode(PortStage stage);
std::optional<PortStage> StageFromCode(std::string_view code);

// Whether `now` tells something `published` did not, besides its percent.
bool IsChange(const PortView& published, const PortView& now);

// What waits to be sent, and when the last things were.
struct LiveDue {
  bool change = false;    // a port's stage, serial or last result
  bool progress = false;  // only a percent
  std::int64_t lastRoundMs = 0;      // the last states sent
  std::int64_t lastHeartbeatMs = 0;  // the last time the server had the run
  bool away = false;                 // the last try failed, at lastRoundMs
  std::int64_t heartbeatMs = kHeartbeatSeconds * 1000;
};

// When the next round of sending is due (steady clock, ms): at once for a
// change, a second after the last round for progress alone, at the next
// heartbeat otherwise; while the server is away, at the next try.
std::int64_t NextRoundAt(const LiveDue& due);

struct LiveSetup {
  std::string conninfo;
  std::string bench;
  std::string lot;  // the fleet's id
  std::vector<std::string> ports = {};
  int heartbeatSeconds = kHeartbeatSeconds;
};

class LivePublisher {
 public:
  // Starts the sending thread; the caller never waits for the server.
  explicit LivePublisher(LiveSetup setup);
  // Sends the last states with the run marked ended when the server is
  // there, and ends the thread.
  ~LivePublisher();
  LivePublisher(const LivePublisher&) = delete;
  LivePublisher& operator=(const LivePublisher&) = delete;

  // A port's event: its state from now on (never waits for the server).
  void Show(const PortEvent& event);

 private:
  struct Port {
    PortView now;
    PortView sent;
    bool waiting = false;  // `now` not sent yet
  };
  void Loop();
  // Sends the ports given (all of them after a new connection); false when
  // the server could not take them.
  bool Round(std::vector<std::pair<std::size_t, PortView>> states, bool ended);

  const LiveSetup setup_;
  const std::string holder_;

  std::mutex mutex_;  // everything below but the connection
  std::condition_variable wake_;
  std::vector<Port> ports_;
  std::uint64_t changes_ = 0;  // events shown
  bool ending_ = false;

  // The sending thread's own.
  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::thread thread_;
};

}  // namespace px3::fleet

#pragma once
// Which set of the fleet goes where: shared by the workers of every port.
// A worker takes the next serial number not yet done (one whose
// programming failed first, then the table's order), and gives it back
// done, or to do again. Safe between threads.
//
// FleetQueue is what the workers ask of it; LocalFleetQueue keeps the
// queue of one bench in memory (local_queue.h), SharedFleetQueue keeps it
// on a server for several benches (shared_queue.h).
#include <string>

namespace px3::fleet {

enum class SetState {
  kRemaining,   // "restant"
  kInProgress,  // on a port now
  kRetry,       // "à reprendre": its programming or verification failed
  kProgrammed,  // "programmé": programmed and verified
};

struct QueueCounts {
  int programmed = 0;
  int retry = 0;
  int remaining = 0;  // neither programmed nor to do again (on a port counts here)
  friend bool operator==(const QueueCounts&, const QueueCounts&) = default;
};

// What a worker is given when it asks for a serial.
struct Claim {
  enum class Kind {
    kGiven,       // `serial` is this port's now
    kNoneLeft,    // every serial is programmed or on a port of this bench
    kNoneNow,     // every other one is held by another bench, which may give it back
    kAllDone,     // every serial is programmed
    kServerAway,  // the shared queue cannot be reached: no serial is taken
  };
  Kind kind = Kind::kNoneLeft;
  std::string serial = {};
  // A serial another bench held and stopped renewing (crash, cable, power):
  // where it was ("banc2 sim:1"), and the backup it made of its set, when
  // that reached the server (the bytes of a .PX3 file).
  std::string releasedFrom = {};
  std::string earlierBackupName = {};
  std::string earlierBackup = {};
  std::string reason = {};  // kServerAway: why (French)
};

class FleetQueue {
 public:
  virtual ~FleetQueue() = default;
  // The next serial for the set on `port`, in progress from now on.
  virtual Claim Take(const std::string& port) = 0;
  // The backup read from the set that the claimed `serial` goes to: a
  // bench that takes the serial over after this one stopped gets it.
  virtual void KeepBackup(const std::string& serial, const std::string& name,
                          const std::string& bytes) {
    (void)serial, (void)name, (void)bytes;
  }
  // Programmed and verified on `port` (empty when unknown).
  virtual void Programmed(const std::string& serial, const std::string& port) = 0;
  // Failed, or stopped part way: offered again before any other.
  virtual void Retry(const std::string& serial, const std::string& reason) = 0;
  virtual SetState StateOf(const std::string& serial) = 0;
  virtual QueueCounts Counts() const = 0;
  virtual bool AllProgrammed() const = 0;
};

}  // namespace px3::fleet

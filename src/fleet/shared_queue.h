#pragma once
// The queue of a fleet shared between benches, on the shared journal's
// PostgreSQL server. A worker claims the next serial in one transaction
// (the row locked with SKIP LOCKED, so two benches asking at once get two
// serials), holds it with a lease that a thread of this run renews, and
// records the outcome. A claim whose lease ran out (its bench crashed, lost
// its cable or its power) is offered again before any other, with the
// backup that bench made of its set; after a restart of the server no
// claim is given up before one lease has passed, so that the benches that
// hold them come back first.
//
// When the server goes away the run finishes the sets in progress: their
// outcomes wait in memory (the journal keeps them on the bench) and are
// sent once the server is back; no new serial is given meanwhile.
//
// A claim looks up the next set in an index of its state, and the fleet's
// counts are kept in its row (queue_schema.cpp): both cost the same for 40
// sets or 100 000. The server tells every bench at once when the fleet is
// done.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_folder.h"
#include "platform/files/regular_file.h"

namespace px3::journal {
class PgConnection;
}

namespace px3::fleet {

inline constexpr int kDefaultLeaseSeconds = 120;

// What the server holds of one set of a fleet.
struct SharedSetRow {
  std::string state = {};   // remaining, claimed, retry, programmed
  std::string holder = {};  // the run that claimed or programmed it
  std::string bench = {};
  std::string port = {};
};

// What an outcome does to the set's row: whether it is written, in which
// state, and what two benches giving one serial to two sets would mean.
struct OutcomeWrite {
  bool write = false;
  std::string state = {};
  std::string conflict = {};  // French, empty when there is none
};

// `me` is this run; `programmed` false for a set to do again.
OutcomeWrite DecideOutcome(const std::string& serial, const SharedSetRow& row,
                           const std::string& me, bool programmed);

// Whether the journal's newest programming or verification of a serial, as
// (operation code, outcome code, file), says the set holds its own file.
bool JournalSaysProgrammed(const std::string& operation, const std::string& outcome,
                           const std::string& file, const std::string& ownFile);

// The statements a claim runs in turn until one finds a set: a claim given
// up ($2: the lease's seconds), a set to do again, a set not yet done from
// a position on ($2); each looks in the index of its own state ($1: the
// fleet).
const std::vector<std::string>& ClaimLookups();

struct SharedQueueSetup {
  std::string conninfo;
  std::string bench;  // PX3_BENCH, or the host's name
  // A fleet not yet on the server is put there with this lease and these
  // states (called only then).
  int leaseSeconds = kDefaultLeaseSeconds;
  std::function<std::map<std::string, SetState>()> earlierStates = [] {
    return std::map<std::string, SetState>{};
  };
  // The server lost, back, or a serial given twice; from any thread, under
  // the queue's lock (it must not call the queue).
  std::function<void(const std::string&)> told = [](const std::string&) {};
  // The server is back after an outage (and the outcomes kept meanwhile
  // sent): the same threads and lock as `told`.
  std::function<void()> back = [] {};
  // Every set of the fleet is programmed (another bench did the last one):
  // told as the server says so, from the queue's own thread.
  std::function<void()> finished = [] {};
};

struct Registration {
  bool added = false;    // put there now; false: it was there already
  int leaseSeconds = 0;  // the lease the server keeps for it
};

// Puts the fleet on the server unless it is there. Throws
// journal::JournalError.
Registration RegisterSharedFleet(const std::string& conninfo, const Fleet& fleet, int leaseSeconds,
                                 const std::map<std::string, SetState>& states = {});

class SharedFleetQueue : public FleetQueue {
 public:
  // Connects, puts the fleet on the server if it is not there yet, and
  // starts renewing leases. Throws journal::JournalError when the server
  // cannot be used: a shared fleet does not start without it.
  SharedFleetQueue(const Fleet& fleet, SharedQueueSetup setup);
  ~SharedFleetQueue() override;
  SharedFleetQueue(const SharedFleetQueue&) = delete;
  SharedFleetQueue& operator=(const SharedFleetQueue&) = delete;

  Claim Take(const std::string& port) override;
  void KeepBackup(const std::string& serial, const std::string& name,
                  const std::string& bytes) override;
  void Programmed(const std::string& serial, const std::string& port) override;
  void Retry(const std::string& serial, const std::string& reason) override;
  SetState StateOf(const std::string& serial) override;
  QueueCounts Counts() const override;
  bool AllProgrammed() const override;

  // Outcomes the server has not had yet (it was away).
  std::size_t Unsent() const;
  int leaseSeconds() const { return leaseSeconds_; }
  const std::string& holder() const { return holder_; }

 private:
  struct Outcome {
    std::string serial;
    std::string port;  // programmed: where
    bool programmed = false;
    std::string reason;  // to do again: why
  };

  // Runs `work` on the server under the lock; false when the server is
  // away (it is then tried again, at most once a second).
  bool Talk(const std::function<void(journal::PgConnection&)>& work);
  void Lost(const std::string& reason);
  void Recover(journal::PgConnection& db);
  void Write(journal::PgConnection& db, const Outcome& outcome);
  // Sends `outcome`, or keeps it until the server is back.
  void Send(const Outcome& outcome);
  void RenewClaims(journal::PgConnection& db);
  void RefreshCounts(journal::PgConnection& db);
  bool TakeOne(journal::PgConnection& db, const std::string& port, Claim& claim);
  // Renews this run's claims every third of the lease, and hears at once
  // from the server when the fleet is done (LISTEN px3_fleet_done).
  void Renew();
  // A connection that listens for the fleets' ends; nothing while the
  // server is away.
  std::unique_ptr<journal::PgConnection> Listen();

  const Fleet& fleet_;
  SharedQueueSetup setup_;
  std::string fleetId_;
  std::string where_;
  std::string holder_;
  int leaseSeconds_ = kDefaultLeaseSeconds;

  mutable std::mutex mutex_;  // everything below
  std::unique_ptr<journal::PgConnection> db_;
  bool away_ = false;
  std::string awayReason_;
  std::int64_t lastAttemptMs_ = 0;
  std::vector<Outcome> unsent_;
  std::set<std::string> held_;  // the serials this run holds
  // Where the next set not yet done is looked for: past this run's last
  // one. The index keeps an entry for each set claimed since the server's
  // last vacuum, which a look from the fleet's start would step over each
  // time.
  int nextPosition_ = 0;

  // Apart, so that the screen's counts never wait for a connection to a
  // server that does not answer.
  mutable std::mutex countsMutex_;
  QueueCounts counts_;
  std::atomic<bool> allProgrammed_{false};

  // Written when the queue goes: the renewing thread ends.
  FileDescriptor ending_;
  std::thread renewer_;
};

}  // namespace px3::fleet

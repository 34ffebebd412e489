/*
 * Keeps a fleet run's current state on a PostgreSQL server from a thread of its own. Show folds an
 * event into the port's view under the mutex and wakes Loop, which asks NextRoundAt when to send,
 * copies the waiting views and hands them to Round with the mutex released. Round writes them in
 * one transaction; after a failure the views go back to waiting and the next try connects again.
 * The destructor wakes the thread, which sends the run's end unless the server is away, and joins
 * it.
 */
#include "fleet/live_state.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "fleet/queue_schema.h"
#include "journal/journal.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"

namespace px3::fleet {
namespace {

struct StageName {
  PortStage stage;
  std::string_view code;
};

// Read in both directions, so each stage and each code appears once. The codes are stored on the
// server: renaming one makes StageFromCode return nothing for rows already written.
constexpr std::array<StageName, 7> kStageNames = {{
    {PortStage::kWaiting, "waiting"},
    {PortStage::kReading, "reading"},
    {PortStage::kAwaitingSerial, "awaiting_serial"},
    {PortStage::kProgramming, "programming"},
    {PortStage::kVerifying, "verifying"},
    {PortStage::kLeaving, "leaving"},
    {PortStage::kEnded, "ended"},
}};

// Only differences between these values mean anything; the heartbeat stored on the server uses the
// server's own now().
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

journal::PgValue OrNull(const std::string& text) {
  return text.empty() ? journal::PgValue() : journal::PgValue(text);
}

}  // namespace

std::string_view StageCode(PortStage stage) {
  for (const StageName& name : kStageNames)
    if (name.stage == stage) return name.code;
  return "waiting";
}

std::optional<PortStage> StageFromCode(std::string_view code) {
  for (const StageName& name : kStageNames)
    if (name.code == code) return name.stage;
  return std::nullopt;
}

// `published` is the view last sent, not the previous event, so a stage that changed and came back
// before a round counts as progress only.
bool IsChange(const PortView& published, const PortView& now) {
  return published.stage != now.stage || published.serial != now.serial ||
         published.last != now.last;
}

// With the last round and heartbeat both at 10000 and a heartbeat of 5000: nothing waiting gives
// 15000, progress 11000, a change 10000, which has already passed. Away is tested first, so a
// change during an outage waits for the retry at 15000.
std::int64_t NextRoundAt(const LiveDue& due) {
  if (due.away) return due.lastRoundMs + kLiveRetryMs;
  std::int64_t at = due.lastHeartbeatMs + due.heartbeatMs;
  if (due.change) at = std::min(at, due.lastRoundMs);
  if (due.progress) at = std::min(at, due.lastRoundMs + kProgressPublishMs);
  return at;
}

// Used without the mutex: the constructor fills it before the thread starts, and only that thread
// touches it afterwards.
struct LivePublisher::Connection {
  std::unique_ptr<journal::PgConnection> db;
  bool fresh = true;  // nothing sent on it yet
  bool away = false;
  std::int64_t lastRoundMs = 0;
  std::int64_t lastHeartbeatMs = 0;
};

LivePublisher::LivePublisher(LiveSetup setup)
    : setup_(std::move(setup)),
      holder_(journal::NewRecordId()),
      connection_(std::make_unique<Connection>()) {
  ports_.resize(setup_.ports.size());
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    ports_[i].now.name = setup_.ports[i];
    ports_[i].waiting = true;
  }
  // The first round is due at once: the board sees the run start.
  connection_->lastRoundMs = SteadyMs();
  // One whole heartbeat in the past, so that NextRoundAt gives the present moment.
  connection_->lastHeartbeatMs = connection_->lastRoundMs - setup_.heartbeatSeconds * 1000;
  thread_ = std::thread([this] { Loop(); });
}

LivePublisher::~LivePublisher() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so it cannot slip in between Loop's test of it and its sleep, where the
    // wake would be lost.
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void LivePublisher::Show(const PortEvent& event) {
  {
    std::lock_guard lock(mutex_);
    if (event.port >= ports_.size()) return;
    Port& port = ports_[event.port];
    port.now.Apply(event);
    port.waiting = true;
    ++changes_;
  }
  wake_.notify_all();
}

void LivePublisher::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    LiveDue due{.lastRoundMs = connection_->lastRoundMs,
                .lastHeartbeatMs = connection_->lastHeartbeatMs,
                .away = connection_->away,
                .heartbeatMs = setup_.heartbeatSeconds * 1000};
    for (const Port& port : ports_) {
      if (!port.waiting) continue;
      if (IsChange(port.sent, port.now))
        due.change = true;
      else
        due.progress = true;
    }
    const std::int64_t at = NextRoundAt(due);
    // Compared in the wait below: any event shown meanwhile ends the sleep, even one that leaves
    // the due time as it was.
    const std::uint64_t seen = changes_;
    if (ending_) break;
    if (at > SteadyMs()) {
      wake_.wait_for(lock, std::chrono::milliseconds(at - SteadyMs()),
                     [&] { return ending_ || changes_ != seen; });
      if (ending_) break;
      if (SteadyMs() < at) continue;  // something new: when is the round now
    }
    std::vector<std::pair<std::size_t, PortView>> states;
    for (std::size_t i = 0; i < ports_.size(); ++i)
      if (ports_[i].waiting || connection_->fresh) {
        states.emplace_back(i, ports_[i].now);
        // Cleared before sending, so an event that arrives during the round sets it again and is
        // not lost.
        ports_[i].waiting = false;
      }
    // Show must not wait for the server, and Round takes this non-recursive mutex itself on a new
    // connection.
    lock.unlock();
    const bool sent = Round(states, false);
    lock.lock();
    // `sent` takes the copy, since `now` may have moved on during the round. After a failure
    // nothing older is kept: the next round sends whatever `now` holds then.
    for (const auto& [i, view] : states) {
      if (sent)
        ports_[i].sent = view;
      else
        ports_[i].waiting = true;
    }
  }
  // The run's end, unless the server is away: the board then sees its
  // heartbeat stop.
  if (connection_->away) return;
  std::vector<std::pair<std::size_t, PortView>> states;
  for (std::size_t i = 0; i < ports_.size(); ++i) states.emplace_back(i, ports_[i].now);
  lock.unlock();
  Round(states, true);
}

bool LivePublisher::Round(std::vector<std::pair<std::size_t, PortView>> states, bool ended) {
  Connection& c = *connection_;
  // Taken before connecting, so the retry delay runs from the start of a try, however long it took
  // to fail.
  c.lastRoundMs = SteadyMs();
  try {
    if (!c.db) {
      c.db = journal::ConnectToServer(setup_.conninfo, journal::JournalAccess::kWrite,
                                      QueueSchemaSteps())
                 .db;
      c.fresh = true;
    }
    // The closing round keeps the caller's states, which already hold every port.
    if (c.fresh && !ended) {
      // Every port, whatever was sent before the connection was lost.
      std::lock_guard lock(mutex_);
      states.clear();
      for (std::size_t i = 0; i < ports_.size(); ++i) states.emplace_back(i, ports_[i].now);
    }
    journal::PgConnection& db = *c.db;
    // PostgreSQL delivers a notification only at commit, so a board woken by it finds the new rows
    // in place.
    journal::PgTransaction transaction(db);
    if (c.fresh) {
      // Runs of this bench that ended or fell silent make way for this one;
      // old runs of any bench go after a day.
      db.Execute(
          "DELETE FROM px3_board_runs WHERE (bench = $1 AND holder <> $2 AND (ended IS NOT NULL "
          "OR heartbeat < now() - 3 * heartbeat_seconds * interval '1 second')) OR ended < "
          "now() - interval '1 day' OR heartbeat < now() - interval '7 days'",
          {setup_.bench, holder_});
    }
    db.Execute(
        "INSERT INTO px3_board_runs (holder, bench, lot, heartbeat_seconds, ended) "
        "VALUES ($1, $2, $3, $4, CASE WHEN $5::boolean THEN now() END) ON CONFLICT (holder) DO UPDATE "
        "SET heartbeat = now(), ended = EXCLUDED.ended",
        {holder_, setup_.bench, setup_.lot, std::to_string(setup_.heartbeatSeconds),
         ended ? "true" : "false"});
    // The position is written only when the row is first inserted. An empty serial or result, or a
    // percent of -1, replaces the value stored before, so nothing of the previous set lingers.
    for (const auto& [i, view] : states)
      db.Execute(
          "INSERT INTO px3_board_ports (holder, port, position, stage, serial, percent, said) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (holder, port) DO UPDATE SET "
          "stage = EXCLUDED.stage, serial = EXCLUDED.serial, percent = EXCLUDED.percent, "
          "said = EXCLUDED.said, updated = now()",
          {holder_, view.name, std::to_string(i), std::string(StageCode(view.stage)),
           OrNull(view.serial),
           view.percent >= 0 ? journal::PgValue(std::to_string(view.percent))
                             : journal::PgValue(),
           OrNull(view.last)});
    // A heartbeat alone changes nothing the board shows.
    if (!states.empty() || c.fresh || ended)
      db.Execute("SELECT pg_notify($1, $2)", {std::string(kBoardChannel), setup_.bench});
    transaction.Commit();
    c.fresh = false;
    c.away = false;
    // Moved only after a commit, and any committed round counts as a heartbeat: steady progress
    // needs no separate one.
    c.lastHeartbeatMs = c.lastRoundMs;
    return true;
  } catch (const std::exception&) {
    // The server's failures, and a reply px3 could not read: the same as a
    // server away.
  }
  // Connected again from scratch at the next try.
  c.db.reset();
  // Makes NextRoundAt space out the tries, and makes Loop skip the closing round if the run ends
  // now.
  c.away = true;
  return false;
}

}  // namespace px3::fleet

#include "fleet/shared_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "fleet/queue_schema.h"
#include "fleet/shared_status.h"
#include "journal/journal.h"
#include "journal/journal_record.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"

namespace px3::fleet {
namespace {

using journal::PgConnection;
using journal::PgError;
using journal::PgResult;
using journal::PgTransaction;

// A steady clock keeps the retry delay right when the wall clock is changed.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How often a server away is tried again.
constexpr std::int64_t kRetryAwayMs = 1000;

std::string Where(const std::string& bench, const std::string& port) {
  return port.empty() ? bench : bench + " " + port;
}

std::string StateCode(SetState state) {
  switch (state) {
    case SetState::kProgrammed:
      return "programmed";
    case SetState::kRetry:
      return "retry";
    // An in-progress state has no holder or lease to go with it at registration, so the set is put
    // down as remaining and can be claimed.
    case SetState::kInProgress:
    case SetState::kRemaining:
      break;
  }
  return "remaining";
}

// A PostgreSQL array literal of texts, each quoted.
std::string ArrayLiteral(const std::vector<std::string>& texts) {
  std::string literal = "{";
  for (const std::string& text : texts) {
    if (literal.size() > 1) literal += ',';
    literal += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// The lease as an interval, from its seconds in `$n`.
std::string Lease(int n) { return "($" + std::to_string(n) + "::integer * interval '1 second')"; }

// Whether the newest programming or verification the journal has of
// `serial` says the set holds `file`.
bool ProgrammedByJournal(PgConnection& db, const std::string& serial, const std::string& file) {
  PgResult rows = db.Execute(
      "SELECT operation, outcome, file FROM px3_records WHERE serial = $1 AND operation IN "
      "('program', 'verify') ORDER BY " + std::string(journal::kServerNewestFirst) + " LIMIT 1",
      {serial});
  return rows.rows() == 1 &&
         JournalSaysProgrammed(rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), file);
}

}  // namespace

const std::vector<std::string>& ClaimLookups() {
  static const std::string kColumns =
      "SELECT serial, state, bench, port, backup_name, encode(backup, 'hex'), file, position "
      "FROM px3_fleet_sets WHERE fleet = $1 AND ";
  static const std::vector<std::string> lookups = {
      kColumns + "state = 'claimed' AND lease_until < now() AND now() > "
                 "pg_postmaster_start_time() + " + Lease(2) +
          " ORDER BY lease_until LIMIT 1 FOR UPDATE SKIP LOCKED",
      kColumns + "state = 'retry' ORDER BY updated LIMIT 1 FOR UPDATE SKIP LOCKED",
      kColumns + "state = 'remaining' AND position >= $2 ORDER BY position LIMIT 1 "
                 "FOR UPDATE SKIP LOCKED"};
  return lookups;
}

// Works on values alone, without the server: Write reads the row, calls this, then applies the
// answer. The result depends on who holds the row now, since a lease may have run out while this
// run was away. Giving the same outcome twice is harmless: a row already programmed by `me` yields
// neither a write nor a conflict.
OutcomeWrite DecideOutcome(const std::string& serial, const SharedSetRow& row,
                           const std::string& me, bool programmed) {
  const bool mine = row.holder == me;
  const std::string elsewhere = Where(row.bench, row.port);
  if (!programmed) {
    // Only this run's claim goes back to the queue: another bench may hold
    // the serial now, or have programmed it.
    if (row.state == "claimed" && mine) return {.write = true, .state = "retry"};
    return {};
  }
  // Programmed by this run, or marked so from the journal: nothing to say.
  if (row.state == "programmed")
    return {.conflict = mine || row.holder.empty() ? std::string{}
                             : "le numéro " + serial + " est déjà programmé par " + elsewhere +
                                   " : deux postes le portent, vérifiez-les"};
  // The set really was programmed here, so the row is written although another run holds the
  // claim. That run's own success will then find a foreign holder and report the conflict as well.
  if (row.state == "claimed" && !mine)
    return {.write = true,
            .state = "programmed",
            .conflict = "le numéro " + serial + " a été redonné à " + elsewhere +
                        " pendant la coupure : deux postes peuvent le porter, vérifiez-les"};
  // Reached for this run's own claim, and for a row in "retry" or "remaining", where no other
  // bench is at work on the serial.
  return {.write = true, .state = "programmed"};
}

bool JournalSaysProgrammed(const std::string& operation, const std::string& outcome,
                           const std::string& file, const std::string& ownFile) {
  // The outcome of a programming is not enough; a successful verification is required. Both names
  // go through FileNameKey so that they are compared in the same form.
  return operation == journal::OperationCode(journal::Operation::kVerify) &&
         outcome == journal::OutcomeCode(journal::Outcome::kSucceeded) &&
         journal::FileNameKey(file) == journal::FileNameKey(ownFile);
}

Registration RegisterSharedFleet(const std::string& conninfo, const Fleet& fleet, int leaseSeconds,
                                 const std::map<std::string, SetState>& states) {
  journal::ServerConnection server =
      ConnectToServer(conninfo, journal::JournalAccess::kWrite, QueueSchemaSteps());
  return journal::GuardedOn(server.where, [&] {
    PgConnection& db = *server.db;
    PgTransaction transaction(db);
    const PgResult added = db.Execute(
        "INSERT INTO px3_fleets (fleet, name, template_sha256, plan_sha256, lease_seconds) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (fleet) DO NOTHING",
        {fleet.Id(), fleet.folder.filename().string(), fleet.templateSha256,
         fleet.planSha256, std::to_string(leaseSeconds)});
    if (added.Changed() == 0) {
      const PgResult kept = db.Execute("SELECT lease_seconds FROM px3_fleets WHERE fleet = $1",
                                       {fleet.Id()});
      return Registration{.added = false, .leaseSeconds = std::stoi(kept.Text(0, 0))};
    }
    // A thousand sets a statement, their columns as arrays.
    constexpr std::size_t kBatch = 1000;
    int programmed = 0, retry = 0;
    for (std::size_t first = 0; first < fleet.sets.size(); first += kBatch) {
      std::vector<std::string> serials, files, hashes, codes;
      for (std::size_t i = first; i < std::min(first + kBatch, fleet.sets.size()); ++i) {
        const FleetSet& set = fleet.sets[i];
        const auto at = states.find(set.serial);
        const std::string code = StateCode(at == states.end() ? SetState::kRemaining : at->second);
        programmed += code == "programmed";
        retry += code == "retry";
        serials.push_back(set.serial);
        files.push_back(set.file);
        hashes.push_back(set.sha256);
        codes.push_back(code);
      }
      db.Execute(
          "INSERT INTO px3_fleet_sets (fleet, serial, position, file, sha256, state) "
          "SELECT $1, s.serial, $2::integer + s.n - 1, s.file, s.sha256, s.state "
          "FROM unnest($3::text[], $4::text[], $5::text[], $6::text[]) WITH ORDINALITY "
          "AS s(serial, file, sha256, state, n)",
          {fleet.Id(), std::to_string(first), ArrayLiteral(serials), ArrayLiteral(files),
           ArrayLiteral(hashes), ArrayLiteral(codes)});
    }
    // The counts the queue keeps (the trigger follows every change of state).
    db.Execute("UPDATE px3_fleets SET sets = $2, programmed = $3, retry = $4 WHERE fleet = $1",
               {fleet.Id(), std::to_string(fleet.sets.size()), std::to_string(programmed),
                std::to_string(retry)});
    transaction.Commit();
    return Registration{.added = true, .leaseSeconds = leaseSeconds};
  });
}

SharedFleetQueue::SharedFleetQueue(const Fleet& fleet, SharedQueueSetup setup)
    : fleet_(fleet),
      setup_(std::move(setup)),
      fleetId_(fleet.Id()),
      holder_(journal::NewRecordId()) {
  const auto lease = [&](PgConnection& db) -> std::optional<int> {
    PgResult found = db.Execute("SELECT lease_seconds FROM px3_fleets WHERE fleet = $1", {fleetId_});
    if (found.rows() == 0) return std::nullopt;
    return std::stoi(found.Text(0, 0));
  };
  journal::ServerConnection server =
      journal::ConnectToServer(setup_.conninfo, journal::JournalAccess::kWrite,
                               QueueSchemaSteps());
  where_ = server.where;
  journal::GuardedOn(where_, [&] {
    std::optional<int> seconds = lease(*server.db);
    if (!seconds) {
      RegisterSharedFleet(setup_.conninfo, fleet_, setup_.leaseSeconds, setup_.earlierStates());
      seconds = lease(*server.db);
    }
    if (!seconds) throw journal::JournalError(where_, "lot absent du serveur");
    leaseSeconds_ = *seconds;
    RefreshCounts(*server.db);
  });
  db_ = std::move(server.db);
  ending_ = FileDescriptor(eventfd(0, EFD_CLOEXEC));
  if (!ending_.valid()) throw journal::JournalError(where_, "tâche de renouvellement impossible");
  renewer_ = std::thread([this] { Renew(); });
}

SharedFleetQueue::~SharedFleetQueue() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(ending_.get(), &one, sizeof one);
  renewer_.join();
  // The claims this run still holds (a stop mid-set) go back at once
  // rather than after the lease: their sets are to do again.
  std::lock_guard lock(mutex_);
  if (away_ || held_.empty()) return;
  try {
    db_->Execute(
        "UPDATE px3_fleet_sets SET state = 'retry', holder = NULL, lease_until = NULL, "
        "reason = 'abandon', updated = now() WHERE fleet = $1 AND holder = $2 AND state = "
        "'claimed'",
        {fleetId_, holder_});
  } catch (const PgError&) {
    // The lease gives them back.
  }
}

bool SharedFleetQueue::Talk(const std::function<void(PgConnection&)>& work) {
  std::unique_lock lock(mutex_);
  if (away_) {
    const std::int64_t now = SteadyMs();
    if (now - lastAttemptMs_ < kRetryAwayMs) return false;
    lastAttemptMs_ = now;
    try {
      db_->Reset();
      Recover(*db_);
      away_ = false;
      setup_.told("journal partagé revenu : " + where_ +
                  " : les résultats sont envoyés et les numéros repris");
      setup_.back();
    } catch (const PgError&) {
      return false;
    } catch (const journal::JournalError&) {
      return false;
    }
  }
  try {
    work(*db_);
    return true;
  } catch (const PgError& error) {
    Lost(journal::ServerFailureText(error.what()));
  } catch (const std::invalid_argument&) {
    Lost("réponse inattendue du serveur");
  } catch (const std::out_of_range&) {
    Lost("réponse inattendue du serveur");
  }
  return false;
}

// Called by Talk with mutex_ held. Setting lastAttemptMs_ here makes the first reconnection wait
// the full delay too.
void SharedFleetQueue::Lost(const std::string& reason) {
  away_ = true;
  awayReason_ = reason;
  lastAttemptMs_ = SteadyMs();
  setup_.told("journal partagé perdu : " + where_ + " : " + reason +
              " ; les postes en cours s'achèvent sur ce banc, aucun nouveau numéro n'est pris "
              "jusqu'à son retour");
}

// The holder condition protects claims that have moved on: a serial given to another run no longer
// matches, so its lease is left alone.
void SharedFleetQueue::RenewClaims(PgConnection& db) {
  db.Execute("UPDATE px3_fleet_sets SET lease_until = now() + " + Lease(3) +
                 " WHERE fleet = $1 AND holder = $2 AND state = 'claimed'",
             {fleetId_, holder_, std::to_string(leaseSeconds_)});
}

void SharedFleetQueue::Recover(PgConnection& db) {
  // This run's claims first, before any bench can take them as given up.
  RenewClaims(db);
  std::vector<Outcome> unsent;
  // The list is emptied first, and what could not be sent is put back. If the second of three
  // outcomes fails, the second and third return in order while the first is not sent again.
  unsent.swap(unsent_);
  for (std::size_t i = 0; i < unsent.size(); ++i) {
    try {
      Write(db, unsent[i]);
    } catch (...) {
      unsent_.insert(unsent_.end(), unsent.begin() + static_cast<std::ptrdiff_t>(i),
                     unsent.end());
      throw;
    }
  }
  RefreshCounts(db);
}

// FOR UPDATE locks the row until the commit, so its state cannot change between the decision and
// the update. Needs mutex_ held, as it changes held_.
void SharedFleetQueue::Write(PgConnection& db, const Outcome& outcome) {
  PgTransaction transaction(db);
  PgResult found = db.Execute(
      "SELECT state, holder, bench, port FROM px3_fleet_sets WHERE fleet = $1 AND serial = $2 "
      "FOR UPDATE",
      {fleetId_, outcome.serial});
  if (found.rows() == 0) return;
  const SharedSetRow row{.state = found.Text(0, 0),
                         .holder = found.Text(0, 1),
                         .bench = found.Text(0, 2),
                         .port = found.Text(0, 3)};
  const OutcomeWrite decided = DecideOutcome(outcome.serial, row, holder_, outcome.programmed);
  if (decided.write && decided.state == "programmed")
    db.Execute(
        "UPDATE px3_fleet_sets SET state = 'programmed', holder = $3, bench = $4, port = $5, "
        "lease_until = NULL, reason = $6, updated = now() WHERE fleet = $1 AND serial = $2",
        {fleetId_, outcome.serial, holder_, setup_.bench, outcome.port,
         decided.conflict.empty() ? journal::PgValue() : journal::PgValue(decided.conflict)});
  else if (decided.write)
    db.Execute(
        "UPDATE px3_fleet_sets SET state = 'retry', holder = NULL, lease_until = NULL, "
        "reason = $3, updated = now() WHERE fleet = $1 AND serial = $2",
        {fleetId_, outcome.serial, outcome.reason});
  transaction.Commit();
  // Dropped even when the row was not written, since the claim then belongs to another run or is
  // already settled. This comes after the commit, so a failed transaction leaves the serial held.
  held_.erase(outcome.serial);
  if (!decided.conflict.empty()) setup_.told(decided.conflict);
}

void SharedFleetQueue::RefreshCounts(PgConnection& db) {
  // Kept in the fleet's row: no scan of its sets.
  PgResult rows = db.Execute(
      "SELECT programmed, retry, sets FROM px3_fleets WHERE fleet = $1", {fleetId_});
  if (rows.rows() != 1) return;
  const int programmed = std::stoi(rows.Text(0, 0));
  const int retry = std::stoi(rows.Text(0, 1));
  const int total = std::stoi(rows.Text(0, 2));
  std::lock_guard lock(countsMutex_);
  counts_ = {.programmed = programmed, .retry = retry, .remaining = total - programmed - retry};
  allProgrammed_ = total > 0 && programmed == total;
}

bool SharedFleetQueue::TakeOne(PgConnection& db, const std::string& port, Claim& claim) {
  PgTransaction transaction(db);
  // Claims given up first (the longest given up first), then sets to do
  // again (oldest failure first), then the table's order: each looked up
  // in the index of its own state, so a claim costs the same whatever the
  // fleet's size. After a restart of the server, claims are not given up
  // before a lease has passed: their benches renew them first.
  const std::vector<std::string>& lookups = ClaimLookups();
  PgResult found = [&] {
    PgResult givenUp = db.Execute(lookups[0], {fleetId_, std::to_string(leaseSeconds_)});
    if (givenUp.rows() > 0) return givenUp;
    PgResult retry = db.Execute(lookups[1], {fleetId_});
    if (retry.rows() > 0) return retry;
    PgResult next = db.Execute(lookups[2], {fleetId_, std::to_string(nextPosition_)});
    if (next.rows() > 0 || nextPosition_ == 0) return next;
    // A set passed while another bench held it, its claim come to nothing.
    return db.Execute(lookups[2], {fleetId_, "0"});
  }();
  if (found.rows() == 0) {
    transaction.Commit();
    RefreshCounts(db);
    claim.kind = allProgrammed_ ? Claim::Kind::kAllDone : Claim::Kind::kNoneNow;
    return true;
  }
  const std::string serial = found.Text(0, 0);
  if (found.Text(0, 1) == "remaining") nextPosition_ = std::stoi(found.Text(0, 7)) + 1;
  if (found.Text(0, 1) == "claimed" && ProgrammedByJournal(db, serial, found.Text(0, 6))) {
    // Its bench finished it while away from the queue; its journal came
    // here since (journal sync, or its next run).
    db.Execute(
        "UPDATE px3_fleet_sets SET state = 'programmed', lease_until = NULL, updated = now() "
        "WHERE fleet = $1 AND serial = $2",
        {fleetId_, serial});
    transaction.Commit();
    return false;
  }
  if (found.Text(0, 1) == "claimed") {
    claim.releasedFrom = Where(found.Text(0, 2), found.Text(0, 3));
    claim.earlierBackupName = found.Text(0, 4);
    const std::string hex = found.Text(0, 5);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      claim.earlierBackup.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  db.Execute("UPDATE px3_fleet_sets SET state = 'claimed', holder = $3, bench = $4, port = $5, "
             "lease_until = now() + " +
                 Lease(6) +
                 ", attempts = attempts + 1, reason = NULL, updated = now() "
                 "WHERE fleet = $1 AND serial = $2",
             {fleetId_, serial, holder_, setup_.bench, port, std::to_string(leaseSeconds_)});
  transaction.Commit();
  held_.insert(serial);
  claim.kind = Claim::Kind::kGiven;
  claim.serial = serial;
  RefreshCounts(db);
  return true;
}

Claim SharedFleetQueue::Take(const std::string& port) {
  Claim claim;
  const bool reached = Talk([&](PgConnection& db) {
    // A claim found finished by the journal is marked and the next looked for.
    for (std::size_t tries = 0; tries <= fleet_.sets.size(); ++tries) {
      claim = {};
      if (TakeOne(db, port, claim)) return;
    }
    claim.kind = Claim::Kind::kNoneNow;
  });
  if (reached) return claim;
  // Talk has released the mutex by now; it is taken again because another thread may be changing
  // awayReason_.
  std::lock_guard lock(mutex_);
  return {.kind = Claim::Kind::kServerAway, .reason = awayReason_};
}

void SharedFleetQueue::KeepBackup(const std::string& serial, const std::string& name,
                                  const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The casts keep bytes above 0x7F from being shifted as negative numbers: 0xE9 gives "e9".
  for (const char c : bytes) {
    hex.push_back(kHex[(static_cast<unsigned char>(c) >> 4) & 0xF]);
    hex.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
  }
  // Away: the backup stays on this bench only.
  Talk([&](PgConnection& db) {
    // The holder condition keeps a run that has lost its claim from replacing the backup of the
    // new holder.
    db.Execute(
        "UPDATE px3_fleet_sets SET backup_name = $3, backup = decode($4, 'hex') "
        "WHERE fleet = $1 AND serial = $2 AND holder = $5",
        {fleetId_, serial, name, hex, holder_});
  });
}

// An outcome is also kept when its write was committed but the refresh after it failed. Sending it
// again does no harm, as DecideOutcome finds the row already settled.
void SharedFleetQueue::Send(const Outcome& outcome) {
  if (Talk([&](PgConnection& db) {
        Write(db, outcome);
        RefreshCounts(db);
      }))
    return;
  std::lock_guard lock(mutex_);
  unsent_.push_back(outcome);
}

void SharedFleetQueue::Programmed(const std::string& serial, const std::string& port) {
  Send({.serial = serial, .port = port, .programmed = true, .reason = {}});
}

void SharedFleetQueue::Retry(const std::string& serial, const std::string& reason) {
  // The row keeps the bench and port of the claim.
  Send({.serial = serial, .port = {}, .programmed = false, .reason = reason});
}

SetState SharedFleetQueue::StateOf(const std::string& serial) {
  SetState state = SetState::kRemaining;
  // Asked for a set that already holds a fleet file: while the server is
  // away, not known (it is then verified, which does no harm).
  Talk([&](PgConnection& db) {
    PgResult found = db.Execute(
        "SELECT state FROM px3_fleet_sets WHERE fleet = $1 AND serial = $2", {fleetId_, serial});
    // A serial absent from the fleet leaves the answer at remaining, the same as for a server that
    // is away.
    if (found.rows() == 1) state = SharedStateFromCode(found.Text(0, 0));
  });
  return state;
}

QueueCounts SharedFleetQueue::Counts() const {
  std::lock_guard lock(countsMutex_);
  return counts_;
}

// Atomic, so it is read without either mutex and does not wait for a slow server.
bool SharedFleetQueue::AllProgrammed() const { return allProgrammed_.load(); }

std::size_t SharedFleetQueue::Unsent() const {
  std::lock_guard lock(mutex_);
  return unsent_.size();
}

std::unique_ptr<PgConnection> SharedFleetQueue::Listen() {
  {
    std::lock_guard lock(mutex_);
    if (away_) return nullptr;
  }
  try {
    auto listener = std::make_unique<PgConnection>(setup_.conninfo);
    listener->Run("LISTEN px3_fleet_done");
    return listener;
  } catch (const PgError&) {
    return nullptr;  // asked again at the next renewal
  }
}

void SharedFleetQueue::Renew() {
  // Every third of the lease, and often enough that a fleet finished by
  // other benches ends this run soon even where nothing is heard.
  const std::int64_t pauseMs = std::clamp(leaseSeconds_ * 1000 / 3, 200, 5000);
  std::unique_ptr<PgConnection> listener = Listen();
  std::int64_t renewAt = SteadyMs() + pauseMs;
  while (true) {
    pollfd waits[2] = {{.fd = ending_.get(), .events = POLLIN, .revents = 0},
                       {.fd = listener ? listener->Socket() : -1, .events = POLLIN, .revents = 0}};
    const int ready =
        poll(waits, 2, static_cast<int>(std::max<std::int64_t>(renewAt - SteadyMs(), 0)));
    if (waits[0].revents != 0) return;
    bool done = false;
    if (ready > 0 && waits[1].revents != 0) {
      try {
        for (const journal::PgNotification& told : listener->TakeNotifications())
          done |= told.channel == "px3_fleet_done" && told.payload == fleetId_;
      } catch (const PgError&) {
        listener.reset();
      }
    }
    const bool renew = SteadyMs() >= renewAt;
    if (!renew && !done) continue;
    Talk([&](PgConnection& db) {
      if (renew) RenewClaims(db);
      RefreshCounts(db);
    });
    if (renew) {
      renewAt = SteadyMs() + pauseMs;
      if (!listener) listener = Listen();
    }
    if (allProgrammed_) setup_.finished();
  }
}

}  // namespace px3::fleet

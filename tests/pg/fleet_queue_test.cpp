// The queue of a fleet shared between benches, against the real server:
// claims from many threads of two benches at once, a claim given up and
// offered again with its backup, the server lost and back, and what the
// status reads.
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "fleet/queue_schema.h"
#include "fleet/shared_queue.h"
#include "fleet/shared_status.h"
#include "journal/journal.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "server_test_database.h"

namespace px3::fleet {
namespace {

// Each test plays several benches in one process: every queue made by Bench() has its own name but
// works on the same fleet in the same database, and reports into one shared list of messages.
class SharedQueueTest : public ServerTestDatabase {
 protected:
  // The sets are 240101 to 240124, in the order in which the queue must offer them. Each checksum
  // is padded to 64 characters; its last digit repeats every ten sets, so it does not identify a
  // set.
  void SetUp() override {
    ServerTestDatabase::SetUp();
    fleet_.folder = "/atelier/lot";
    fleet_.templateSha256 = std::string(64, 'a');
    fleet_.planSha256 = std::string(64, 'b');
    for (int i = 1; i <= 24; ++i) {
      const std::string serial = std::to_string(240100 + i);
      fleet_.sets.push_back({.serial = serial,
                             .file = serial + ".PX3",
                             .sha256 = std::string(63, 'c') + std::to_string(i % 10)});
    }
  }

  // The callback keeps a pointer to the fixture and may run on any thread that uses the queue,
  // hence the lock. The lease asked for counts just for the bench that registers the fleet first;
  // later benches get the lease already kept.
  std::unique_ptr<SharedFleetQueue> Bench(const std::string& name, int leaseSeconds = 120) {
    return std::make_unique<SharedFleetQueue>(
        fleet_, SharedQueueSetup{.conninfo = Target(),
                                 .bench = name,
                                 .leaseSeconds = leaseSeconds,
                                 .told = [this](const std::string& text) {
                                   std::lock_guard lock(toldMutex_);
                                   told_.push_back(text);
                                 }});
  }
  std::string Told() {
    std::lock_guard lock(toldMutex_);
    std::string all;
    for (const std::string& text : told_) all += text + "\n";
    return all;
  }
  // First column of the first row, as the server's text: a boolean comes back as t or f.
  std::string Cell(const std::string& sql) { return Admin().Execute(sql).Text(0, 0); }
  // A claim whose bench stopped renewing it: its lease ran out.
  void GiveUp(const std::string& serial) {
    // The bench object is still alive in the test, so the holder is replaced as well as the lease:
    // the row then no longer names the run that took it.
    Admin().Execute(
        "UPDATE px3_fleet_sets SET holder = 'a-run-that-died', lease_until = now() - interval "
        "'1 second' WHERE serial = $1",
        {serial});
  }
  // Claims are not given up before a lease has passed since the server
  // started.
  void AwaitOneLeaseSinceTheServerStarted(int seconds) {
    // The comparison is made by the server, with its own clock and start time. Tests that need a
    // claim released use a lease of 1 second to keep this wait short.
    while (Cell("SELECT now() > pg_postmaster_start_time() + interval '" +
                std::to_string(seconds) + " seconds'") != "t")
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  Fleet fleet_;
  // Guards told_, which the port threads of both benches may append to.
  std::mutex toldMutex_;
  std::vector<std::string> told_;
};

TEST_F(SharedQueueTest, TwoBenchesTakingAtOnceFromManyPortsGetEachSerialOnce) {
  auto first = Bench("banc1");
  auto second = Bench("banc2");
  std::mutex mutex;
  // A multiset keeps duplicates: a serial given twice would make 25 entries here but still 24 in
  // the set built from it below.
  std::multiset<std::string> given;
  std::vector<std::thread> ports;
  for (int port = 0; port < 12; ++port)
    ports.emplace_back([&, port] {
      // Ports are split evenly, so six threads share each queue object. This tries both the
      // locking inside one bench and the claims between two.
      SharedFleetQueue& queue = port % 2 == 0 ? *first : *second;
      const std::string name = "sim:" + std::to_string(port + 1);
      while (true) {
        const Claim claim = queue.Take(name);
        // A port leaves at the first answer without a serial, even if others are still at work.
        // Nothing stays undone, since each port finishes the serial it holds before asking again.
        if (claim.kind != Claim::Kind::kGiven) break;
        {
          // The lock ends before Programmed is called, so that the calls to the server can overlap
          // between threads.
          std::lock_guard lock(mutex);
          given.insert(claim.serial);
        }
        queue.Programmed(claim.serial, name);
      }
    });
  // After the joins no thread writes to the list any more, and it can be read without the lock.
  for (std::thread& port : ports) port.join();
  EXPECT_EQ(given.size(), fleet_.sets.size());
  EXPECT_EQ(std::set<std::string>(given.begin(), given.end()).size(), fleet_.sets.size());
  EXPECT_EQ(Cell("SELECT count(*) FROM px3_fleet_sets WHERE state = 'programmed' AND bench IN "
                 "('banc1', 'banc2') AND port LIKE 'sim:%'"),
            "24");
  EXPECT_TRUE(first->AllProgrammed());
  EXPECT_EQ(second->Take("sim:2").kind, Claim::Kind::kAllDone);
  EXPECT_EQ(Told(), "");
}

TEST_F(SharedQueueTest, AClaimGivenUpIsOfferedFirstWithTheBackupItsBenchMade) {
  auto dead = Bench("banc1", 1);
  const Claim taken = dead->Take("sim:1");
  ASSERT_EQ(taken.serial, "240101");
  // The length is given because the text holds a NUL. With FF, CR LF and 1A it also shows that a
  // backup comes back byte for byte, without any text conversion.
  const std::string backup("PX3\x00\xff\r\n\x1a", 8);
  dead->KeepBackup(taken.serial, "LU0001.PX3", backup);
  GiveUp(taken.serial);
  AwaitOneLeaseSinceTheServerStarted(1);

  // This bench asks for 120 seconds but works under the 1 second registered by the first, so the
  // claim can already be released.
  auto survivor = Bench("banc2");
  const Claim again = survivor->Take("sim:4");
  EXPECT_EQ(again.kind, Claim::Kind::kGiven);
  EXPECT_EQ(again.serial, "240101");
  EXPECT_EQ(again.releasedFrom, "banc1 sim:1");
  EXPECT_EQ(again.earlierBackupName, "LU0001.PX3");
  EXPECT_EQ(again.earlierBackup, backup);
  EXPECT_EQ(survivor->Take("sim:4").serial, "240102");  // then the table's order
  survivor->Programmed("240101", "sim:4");

  // The first bench was only cut off: its own outcome finds the serial
  // programmed elsewhere and says two sets carry it.
  dead->Programmed("240101", "sim:1");
  EXPECT_NE(Told().find("240101 est déjà programmé par banc2 sim:4"), std::string::npos) << Told();
  // The second report changes no row: the set stays with the bench that finished it first.
  EXPECT_EQ(Cell("SELECT bench || ' ' || port FROM px3_fleet_sets WHERE serial = '240101'"),
            "banc2 sim:4");
}

TEST_F(SharedQueueTest, AfterAServerStartNoClaimIsGivenUpBeforeALease) {
  // The lease is longer than the server has been up: the holders of
  // claims come back first.
  auto bench = Bench("banc1", 86'400);
  // One port takes all 24 sets, leaving none unclaimed. The other bench could then be given
  // nothing but the expired claim on 240105, and kNoneNow shows that it was held back.
  for (const FleetSet& set : fleet_.sets) ASSERT_EQ(bench->Take("sim:1").serial, set.serial);
  GiveUp("240105");
  auto other = Bench("banc2");
  EXPECT_EQ(other->Take("sim:2").kind, Claim::Kind::kNoneNow);
  EXPECT_FALSE(ReadSharedStatus(Target(), fleet_).sets[4].givenUp);  // nor said to be
}

TEST_F(SharedQueueTest, AClaimItsBenchFinishedWhileAwayIsMarkedFromTheJournal) {
  auto dead = Bench("banc1", 1);
  ASSERT_EQ(dead->Take("sim:1").serial, "240101");
  GiveUp("240101");
  // Its journal reached the server later (journal sync).
  journal::PgJournalStore journal(Target(), journal::JournalAccess::kWrite);
  // The file lies in another folder than the fleet's, as it would on another bench, and the set is
  // still recognised. A successful verification is enough to count it as programmed.
  journal::JournalRecord verified{.id = journal::NewRecordId(),
                                  .operation = journal::Operation::kVerify,
                                  .started = "2026-12-26T08:00:00Z",
                                  .ended = "2026-12-26T08:00:05Z",
                                  .file = "/banc1/lot/240101.PX3",
                                  .serial = "240101",
                                  .outcome = journal::Outcome::kSucceeded};
  journal.Save(verified);
  AwaitOneLeaseSinceTheServerStarted(1);

  auto other = Bench("banc2");
  // Taking a serial is what settles the expired claim: 240101 is marked and passed over, and
  // 240102 was never claimed, so it has no earlier holder.
  const Claim next = other->Take("sim:2");
  EXPECT_EQ(next.serial, "240102");
  EXPECT_EQ(next.releasedFrom, "");
  EXPECT_EQ(Cell("SELECT state FROM px3_fleet_sets WHERE serial = '240101'"), "programmed");
}

TEST_F(SharedQueueTest, OutcomesWaitWhileTheServerIsAwayAndAreSentOnceItIsBack) {
  auto bench = Bench("banc1");
  ASSERT_EQ(bench->Take("sim:1").serial, "240101");
  ASSERT_EQ(bench->Take("sim:2").serial, "240102");
  // What a restart does to the connections.
  Admin().Execute(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'px3' "
      "AND datname = current_database() AND pid <> pg_backend_pid()");
  bench->Programmed("240101", "sim:1");
  bench->Retry("240102", "le poste n'a pas répondu");
  // Neither call fails for its caller: both outcomes are kept in the queue, in memory, until the
  // server answers.
  EXPECT_EQ(bench->Unsent(), 2u);
  EXPECT_NE(Told().find("journal partagé perdu"), std::string::npos) << Told();
  const Claim away = bench->Take("sim:1");
  EXPECT_EQ(away.kind, Claim::Kind::kServerAway);
  EXPECT_NE(away.reason, "");
  // Read over the administrator's connection, which was spared above: the server still has the old
  // state.
  EXPECT_EQ(Cell("SELECT state FROM px3_fleet_sets WHERE serial = '240101'"), "claimed");

  // Tried again a second later: the outcomes go first, then serials again,
  // the one to do again before the others.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // 240103 would be next in the table's order. Getting 240102 shows that its retry reached the
  // server before the new claim was made.
  const Claim back = bench->Take("sim:1");
  EXPECT_EQ(back.serial, "240102");
  EXPECT_EQ(bench->Unsent(), 0u);
  EXPECT_NE(Told().find("journal partagé revenu"), std::string::npos) << Told();
  EXPECT_EQ(Cell("SELECT state || ' ' || port FROM px3_fleet_sets WHERE serial = '240101'"),
            "programmed sim:1");
}

TEST_F(SharedQueueTest, TheStatusSaysWhereEachSerialIsAndTheRegistrationIsKept) {
  EXPECT_FALSE(ReadSharedStatus(Target(), fleet_).registered);
  EXPECT_TRUE(RegisterSharedFleet(Target(), fleet_, 1, {{"240103", SetState::kProgrammed}}).added);
  // The second adds nothing and says the lease kept.
  const Registration again = RegisterSharedFleet(Target(), fleet_, 300);
  EXPECT_FALSE(again.added);
  EXPECT_EQ(again.leaseSeconds, 1);
  auto bench = Bench("banc1");
  EXPECT_EQ(bench->leaseSeconds(), 1);
  ASSERT_EQ(bench->Take("sim:1").serial, "240101");
  ASSERT_EQ(bench->Take("sim:2").serial, "240102");
  bench->Retry("240102", "le poste n'a pas répondu");
  GiveUp("240101");
  AwaitOneLeaseSinceTheServerStarted(1);

  const SharedFleetStatus status = ReadSharedStatus(Target(), fleet_);
  ASSERT_TRUE(status.registered);
  ASSERT_EQ(status.sets.size(), fleet_.sets.size());
  const SharedSetStatus& givenUp = status.sets[0];
  EXPECT_EQ(givenUp.state, SetState::kInProgress);
  EXPECT_TRUE(givenUp.givenUp);
  EXPECT_EQ(givenUp.bench + " " + givenUp.port, "banc1 sim:1");
  EXPECT_EQ(givenUp.lastRenewed.size(), std::string("2026-12-26T08:00:00Z").size());
  EXPECT_EQ(status.sets[1].state, SetState::kRetry);
  EXPECT_EQ(status.sets[1].reason, "le poste n'a pas répondu");
  EXPECT_EQ(status.sets[1].port, "sim:2");
  EXPECT_EQ(status.sets[2].state, SetState::kProgrammed);
  EXPECT_EQ(status.sets[3].state, SetState::kRemaining);
  EXPECT_EQ(status.sets[1].when.size(), std::string("2026-12-26T08:00:00Z").size());
  EXPECT_EQ(bench->Counts(), (QueueCounts{.programmed = 1, .retry = 1, .remaining = 22}));
}

// The queue's tables are the fleet's steps, run after the journal's: a
// server the journal alone made is completed by the first queue, the
// journal alone then writes on it, and the result is the database that
// one connection with every step makes.
TEST_F(SharedQueueTest, TheQueuesTablesFollowTheJournalsWhicheverComesFirst) {
  journal::JournalRecord record;
  record.id = "d1";
  record.started = "2026-01-05T10:00:00Z";
  {
    journal::PgJournalStore alone(Target(), journal::JournalAccess::kWrite);
    EXPECT_EQ(alone.schemaVersion(), journal::CurrentServerSchemaVersion());
    alone.Save(record);
  }
  EXPECT_EQ(Bench("banc1")->Take("sim:1").serial, "240101");
  journal::PgJournalStore after(Target(), journal::JournalAccess::kWrite);
  EXPECT_EQ(after.schemaVersion(), journal::kNewestServerSchemaVersion);
  record.id = "d2";
  after.Save(record);
  EXPECT_EQ(after.Find({}).size(), 2u);
  EXPECT_EQ(Cell("SELECT string_agg(version::text, ',') FROM px3_schema"),
            std::to_string(journal::kNewestServerSchemaVersion));

  const std::string whole = database_ + "_w";
  journal::PgConnection server(admin_ + " dbname=postgres");
  server.Run("DROP DATABASE IF EXISTS \"" + whole + "\" WITH (FORCE)");
  server.Run("CREATE DATABASE \"" + whole + "\"");
  const journal::PgJournalStore inOneGo(admin_ + " dbname=" + whole,
                                        journal::JournalAccess::kWrite, QueueSchemaSteps());
  const auto tables = [](journal::PgConnection db) {
    return db
        .Execute(
            "SELECT string_agg(table_name || '.' || column_name || ' ' || data_type || ' ' || "
            "is_nullable || ' ' || coalesce(column_default, ''), ';' ORDER BY table_name, "
            "column_name) || ' / ' || (SELECT string_agg(indexdef, ';' ORDER BY indexname) FROM "
            "pg_indexes WHERE schemaname = current_schema()) FROM information_schema.columns "
            "WHERE table_schema = current_schema()")
        .Text(0, 0);
  };
  EXPECT_NE(tables(Admin()).find("px3_fleet_sets.backup bytea"), std::string::npos);
  EXPECT_EQ(tables(Admin()), tables(journal::PgConnection(admin_ + " dbname=" + whole)));
}

// The counts the fleet's row keeps follow every change of state, whoever
// makes it: claims, outcomes, a claim given up and taken over, one found
// done by the journal, claims given back at a run's end.
TEST_F(SharedQueueTest, TheCountsKeptAreThoseOfTheSetsWhateverChangesThem) {
  const auto scanned = [&] {
    return Cell("SELECT count(*) FILTER (WHERE state = 'programmed') || ' ' || count(*) FILTER "
                "(WHERE state = 'retry') || ' ' || count(*) FROM px3_fleet_sets");
  };
  const auto kept = [&] { return Cell("SELECT programmed || ' ' || retry || ' ' || sets FROM px3_fleets"); };
  auto first = Bench("banc1", 1);
  auto second = Bench("banc2");
  EXPECT_EQ(kept(), "0 0 24");
  ASSERT_EQ(first->Take("sim:1").serial, "240101");
  first->Programmed("240101", "sim:1");
  ASSERT_EQ(second->Take("sim:1").serial, "240102");
  second->Retry("240102", "le poste n'a pas répondu");
  EXPECT_EQ(kept(), "1 1 24");
  ASSERT_EQ(first->Take("sim:1").serial, "240102");  // to do again, first
  first->Programmed("240102", "sim:1");
  ASSERT_EQ(first->Take("sim:1").serial, "240103");
  ASSERT_EQ(first->Take("sim:2").serial, "240104");
  EXPECT_EQ(kept(), scanned());
  // 240103 given up and taken over; 240104 still held when its run ends.
  GiveUp("240103");
  AwaitOneLeaseSinceTheServerStarted(1);
  ASSERT_EQ(second->Take("sim:2").serial, "240103");
  second->Programmed("240103", "sim:2");
  ASSERT_EQ(second->Take("sim:2").serial, "240105");
  second->Retry("240105", "le poste ne correspond pas au fichier");
  first.reset();
  EXPECT_EQ(kept(), scanned());
  EXPECT_EQ(kept(), "3 2 24");
  second->Take("sim:3");  // its counts, as the server keeps them
  EXPECT_EQ(second->Counts(), (QueueCounts{.programmed = 3, .retry = 1, .remaining = 20}));
}

// Each statement of a claim looks in the index of its state, in the order
// it takes the sets: no scan of the fleet and no sort, whatever its size.
TEST_F(SharedQueueTest, AClaimLooksUpItsSetInAnIndexWithoutScanningOrSorting) {
  Fleet large = fleet_;
  large.sets.clear();
  for (int i = 0; i < 5000; ++i) {
    const std::string serial = std::to_string(300000 + i);
    large.sets.push_back({.serial = serial, .file = serial + ".PX3", .sha256 = std::string(64, 'd')});
  }
  RegisterSharedFleet(Target(), large, 120, {{"300007", SetState::kRetry}});
  journal::PgConnection db = Admin();
  db.Run("ANALYZE px3_fleet_sets");
  const std::vector<std::string> indexes = {"px3_fleet_sets_claimed", "px3_fleet_sets_retry",
                                            "px3_fleet_sets_remaining"};
  ASSERT_EQ(ClaimLookups().size(), indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    SCOPED_TRACE(ClaimLookups()[i]);
    const std::vector<journal::PgValue> values =
        i == 0   ? std::vector<journal::PgValue>{large.Id(), "120"}
        : i == 2 ? std::vector<journal::PgValue>{large.Id(), "2500"}
                 : std::vector<journal::PgValue>{large.Id()};
    const journal::PgResult plan = db.Execute("EXPLAIN " + ClaimLookups()[i], values);
    std::string text;
    for (int row = 0; row < plan.rows(); ++row) text += plan.Text(row, 0) + "\n";
    EXPECT_NE(text.find("Index Scan using " + indexes[i]), std::string::npos) << text;
    EXPECT_EQ(text.find("Seq Scan"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sort"), std::string::npos) << text;
    // From a position on: the index is entered there, not read from the
    // fleet's first set.
    if (i == 2) {
      EXPECT_NE(text.find("AND (\"position\" >= 2500))"), std::string::npos) << text;
    }
  }
}

// A claim looks from past the run's last one; a set it went past while
// another bench held it, that bench's claim come to nothing, is not lost.
TEST_F(SharedQueueTest, ASetPassedWhileAnotherBenchHeldItIsStillGiven) {
  auto bench = Bench("banc1");
  std::multiset<std::string> given{bench->Take("sim:1").serial};
  {
    journal::PgConnection other = Admin();
    other.Run("BEGIN");
    other.Execute("SELECT serial FROM px3_fleet_sets WHERE serial = '240102' FOR UPDATE");
    given.insert(bench->Take("sim:1").serial);
    other.Run("ROLLBACK");
  }
  EXPECT_EQ(given.count("240102"), 0u);
  while (true) {
    const Claim claim = bench->Take("sim:1");
    if (claim.kind != Claim::Kind::kGiven) break;
    given.insert(claim.serial);
  }
  std::multiset<std::string> every;
  for (const FleetSet& set : fleet_.sets) every.insert(set.serial);
  EXPECT_EQ(given, every);
}

// The last set programmed on one bench: the server tells the others at
// once (NOTIFY px3_fleet_done with the fleet), and a waiting bench's
// queue says it is done without being asked.
TEST_F(SharedQueueTest, TheFleetsEndIsToldToTheOtherBenchesAtOnce) {
  std::mutex mutex;
  std::condition_variable heard;
  bool finished = false;
  auto waiting = std::make_unique<SharedFleetQueue>(
      fleet_, SharedQueueSetup{.conninfo = Target(),
                               .bench = "banc2",
                               .finished = [&] {
                                 std::lock_guard lock(mutex);
                                 finished = true;
                                 heard.notify_all();
                               }});
  journal::PgConnection listener = Admin();
  listener.Run("LISTEN px3_fleet_done");
  auto working = Bench("banc1");
  while (true) {
    const Claim claim = working->Take("sim:1");
    if (claim.kind != Claim::Kind::kGiven) break;
    working->Programmed(claim.serial, "sim:1");
  }
  pollfd wait{.fd = listener.Socket(), .events = POLLIN, .revents = 0};
  std::vector<std::string> told;
  for (int i = 0; i < 100 && told.empty(); ++i) {
    poll(&wait, 1, 100);
    for (const journal::PgNotification& notification : listener.TakeNotifications())
      if (notification.channel == "px3_fleet_done") told.push_back(notification.payload);
  }
  EXPECT_EQ(told, std::vector<std::string>{fleet_.Id()});
  std::unique_lock lock(mutex);
  heard.wait_for(lock, std::chrono::seconds(30), [&] { return finished; });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(waiting->AllProgrammed());
}

}  // namespace
}  // namespace px3::fleet

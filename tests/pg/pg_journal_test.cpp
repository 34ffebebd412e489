// The shared journal against a real PostgreSQL server, started by
// shared_journal_test.sh, which gives its superuser's connection string in
// PX3_TEST_PG_ADMIN. Each test works in a database of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "journal/journal.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"
#include "scratch_dir.h"
#include "server_test_database.h"

namespace px3::journal {
namespace {

// Checks PgJournalStore against a live server, from single saves and filters to schema upgrades,
// concurrent writers and lost connections, then the Journal that sits on top of it. The base
// fixture makes a fresh database for each test. Stores are opened on it through Target(), while
// Admin() opens a separate superuser connection to the same database, used to prepare or inspect
// rows behind the store's back. Opening with kWrite makes or upgrades the schema and kList leaves
// it alone, so a test needs a writer, or SQL of its own, before it can list.
class ServerJournalTest : public ServerTestDatabase {
 protected:
  // Leaves ended and outcome unset, so a record saved straight from here counts as unfinished
  // until the test fills them in.
  static JournalRecord Record(std::string id, std::string serial, std::string started) {
    JournalRecord r;
    r.id = std::move(id);
    r.operation = Operation::kProgram;
    r.started = std::move(started);
    r.serial = std::move(serial);
    r.device = "/dev/ttyUSB0";
    r.file = "/atelier/lot/PROGDEF.PX3";
    return r;
  }

};

TEST_F(ServerJournalTest, EveryFieldRoundTripsAndARecordSavedTwiceIsKeptOnce) {
  PgJournalStore store(Target(), JournalAccess::kWrite);
  EXPECT_EQ(store.schemaVersion(), CurrentServerSchemaVersion());
  JournalRecord r = Record("0f1e2d3c-0000-4000-8000-000000000001", "123456", "2025-12-22T10:40:00Z");
  r.deviceById = "usb-FTDI_FT232R-if00-port0";
  r.sha256 = std::string(64, 'a');
  r.setType = "ZA160";
  r.copy = "/atelier/lot/sauvegardes/123456.PX3";
  r.version = "1.0.0";
  r.login = "tech";
  r.host = "etabli-2";
  // Accents, both kinds of quotes, a text that looks like a query parameter and a trailing
  // backslash: each would come back changed, or break the statement, if the value were pasted into
  // the SQL text.
  r.reason = "l'été ; « guillemets » 'apostrophe' $1 \\";
  store.Save(r);
  r.ended = "2025-12-22T10:41:30Z";
  r.outcome = Outcome::kFailed;
  // Same id as the first save, now with its end: the row must be updated, not joined by a second
  // one.
  store.Save(r);
  const std::vector<JournalRecord> found = store.Find({});
  // Asserted rather than expected, because found[0] is read next and an empty result must stop the
  // test here.
  ASSERT_EQ(found.size(), 1u);
  const JournalRecord& f = found[0];
  EXPECT_EQ(f.id, r.id);
  EXPECT_EQ(f.operation, r.operation);
  EXPECT_EQ(f.started, r.started);
  EXPECT_EQ(f.ended, r.ended);
  EXPECT_EQ(f.device, r.device);
  EXPECT_EQ(f.deviceById, r.deviceById);
  EXPECT_EQ(f.file, r.file);
  EXPECT_EQ(f.sha256, r.sha256);
  EXPECT_EQ(f.setType, r.setType);
  EXPECT_EQ(f.serial, r.serial);
  EXPECT_EQ(f.outcome, r.outcome);
  EXPECT_EQ(f.reason, r.reason);
  EXPECT_EQ(f.copy, r.copy);
  EXPECT_EQ(f.version, r.version);
  EXPECT_EQ(f.login, r.login);
  EXPECT_EQ(f.host, r.host);
}

TEST_F(ServerJournalTest, FiltersAndOrderAreThoseOfTheBenchJournal) {
  PgJournalStore store(Target(), JournalAccess::kWrite);
  store.Save(Record("a", "111111", "2025-12-20T08:00:00Z"));
  store.Save(Record("b", "222222", "2025-12-21T08:00:00Z"));
  JournalRecord c = Record("c", "111111", "2025-12-22T08:00:00Z");
  c.file = "/atelier/AUTRE.PX3";
  store.Save(c);
  struct Case {
    JournalQuery query;
    std::vector<std::string> ids;
  };
  // Expected ids are newest first. An empty query takes everything, and the file filter ignores
  // case and accepts part of a path: "autre.px3" finds /atelier/AUTRE.PX3.
  const Case cases[] = {
      {{}, {"c", "b", "a"}},
      {{.serial = "111111"}, {"c", "a"}},
      {{.since = "2025-12-21T00:00:00Z"}, {"c", "b"}},
      {{.file = "autre.px3"}, {"c"}},
      {{.serial = "999999"}, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> ids;
    for (const JournalRecord& r : store.Find(k.query)) ids.push_back(r.id);
    EXPECT_EQ(ids, k.ids) << k.query.serial << k.query.since << k.query.file;
  }
}

// A set read, programmed and verified within one second: their ids are
// random, and the listing still gives them newest first as the set's work
// went, whatever the ids.
TEST_F(ServerJournalTest, RecordsOfOneSecondAreListedAsTheSetsWorkWent) {
  PgJournalStore store(Target(), JournalAccess::kWrite);
  // All three share one start time. Breaking the tie by descending id would give z, m, a, the
  // reverse of what is expected, so the test passes only if the kind of operation decides first.
  const std::pair<const char*, Operation> written[] = {
      {"z-read", Operation::kRead}, {"m-program", Operation::kProgram}, {"a-verify", Operation::kVerify}};
  for (const auto& [id, operation] : written) {
    JournalRecord r = Record(id, "111111", "2025-12-22T08:00:00Z");
    r.operation = operation;
    store.Save(r);
  }
  std::vector<std::string> ids;
  for (const JournalRecord& r : store.Find({})) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a-verify", "m-program", "z-read"}));
}

TEST_F(ServerJournalTest, TheBenchTheLotAndEveryNewFilterAsOnTheBench) {
  // The two lots differ only in their last four characters, so a filter can be a prefix of both, a
  // prefix of one, or a whole lot.
  const std::string lot = std::string(60, 'a') + "0f1e";
  const std::string other = std::string(60, 'a') + "9c8d";
  PgJournalStore store(Target(), JournalAccess::kWrite);
  struct Made {
    const char* id;
    Operation operation;
    const char* started;
    const char* bench;
    std::string lot;
    Outcome outcome;
    const char* copy;
  };
  const Made made[] = {
      {"a", Operation::kRead, "2025-12-20T08:00:00Z", "banc1", "", Outcome::kSucceeded,
       "/lot/sauvegardes/20251220-090000.PX3"},
      {"b", Operation::kProgram, "2025-12-21T08:00:00Z", "banc1", lot, Outcome::kSucceeded, ""},
      {"c", Operation::kVerify, "2025-12-21T09:00:00Z", "banc2", lot, Outcome::kFailed, ""},
      {"d", Operation::kProgram, "2025-12-22T08:00:00Z", "banc2", other, Outcome::kInterrupted, ""},
  };
  for (const Made& m : made) {
    JournalRecord r = Record(m.id, "111111", m.started);
    r.operation = m.operation;
    r.bench = m.bench;
    r.lot = m.lot;
    r.outcome = m.outcome;
    // Every record gets an end, even the interrupted one. The store that wrote it is still
    // connected when d is looked up, so its outcome must come from what was saved, not from the
    // state of the session.
    r.ended = m.started;
    r.copy = m.copy;
    store.Save(r);
  }
  struct Case {
    JournalQuery query;
    const char* ids;
  };
  // The until bound is exclusive: c starts at exactly 09:00:00 and is left out, giving "ba". Lots
  // match by prefix: twelve a's find b, c and d but not a, whose lot is empty, while sixty a's and
  // a 9 find only d. The file filter also looks at the copy, the only place where a has that name.
  // Filters given together must all hold, as the last case shows.
  const Case cases[] = {
      {{.until = "2025-12-21T09:00:00Z"}, "ba"},
      {{.bench = "banc2"}, "dc"},
      {{.lot = lot}, "cb"},
      {{.lot = std::string(60, 'a') + "9"}, "d"},
      {{.lot = std::string(12, 'a')}, "dcb"},
      {{.operation = Operation::kProgram}, "db"},
      {{.outcome = Outcome::kFailed}, "c"},
      {{.outcome = Outcome::kInterrupted}, "d"},
      {{.file = "20251220-090000.px3"}, "a"},
      {{.bench = "banc1", .lot = lot, .operation = Operation::kProgram}, "b"},
  };
  for (const Case& k : cases) {
    // Ids are single letters, so joining them checks both the selection and its order in one
    // comparison.
    std::string ids;
    for (const JournalRecord& r : store.Find(k.query)) ids += r.id;
    EXPECT_EQ(ids, k.ids) << k.query.bench << "|" << k.query.lot << "|" << k.query.until;
  }
  const auto found = store.Find({.lot = lot});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].bench, "banc2");
  EXPECT_EQ(found[0].lot, lot);
}

// An operation without its end reads "en cours" while the px3 writing it
// is connected, "interrompu" once its connection is gone (a crash, a power
// cut, the bench unplugged).
TEST_F(ServerJournalTest, AnUnfinishedRecordIsEnCoursWhileItsWriterIsConnected) {
  // Held by pointer so that the writer can be destroyed in the middle of the test, after its
  // session has been ended on the server.
  auto writer = std::make_unique<PgJournalStore>(Target(), JournalAccess::kWrite);
  writer->Save(Record("running", "111111", "2025-12-22T10:00:00Z"));
  PgJournalStore listing(Target(), JournalAccess::kList);
  auto found = listing.Find({});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(OutcomeWithReason(found[0]), "en cours");
  // The outcome filters must agree with the text shown. The same row moves from the running filter
  // to the interrupted one with no save in between.
  EXPECT_EQ(listing.Find({.outcome = Outcome::kRunning}).size(), 1u);
  EXPECT_EQ(listing.Find({.outcome = Outcome::kInterrupted}).size(), 0u);
  // Its px3 gone: the server ends its session, and waits until it has.
  EXPECT_EQ(Admin()
                .Execute("SELECT pg_terminate_backend(session_pid, 60000) FROM px3_records "
                         "WHERE uid = 'running'")
                .Text(0, 0),
            "t");
  writer.reset();
  found = listing.Find({});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(OutcomeWithReason(found[0]), "interrompu");
  EXPECT_EQ(listing.Find({.outcome = Outcome::kInterrupted}).size(), 1u);
}

// More records than one fetch holds: all of them, in order, and a listing
// stopped early asks no more of the server.
TEST_F(ServerJournalTest, ALongJournalIsReadInFetchesInOrder) {
  { PgJournalStore made(Target(), JournalAccess::kWrite); }  // the schema, then many records
  // Start and operation are the same in every row, so only the id orders them. Padding to five
  // digits makes text order match number order, from r00001 to r01234.
  Admin().Run(
      "INSERT INTO px3_records (uid, operation, started, serial, outcome, ended) "
      "SELECT 'r' || lpad(n::text, 5, '0'), 'read', '2025-12-22T10:00:00Z', '111111', "
      "'succeeded', '2025-12-22T10:01:00Z' FROM generate_series(1, 1234) AS n");
  PgJournalStore store(Target(), JournalAccess::kList);
  int seen = 0;
  // "~" sorts after "r" in ASCII, so the first record passes the descending check.
  std::string last = "~";
  bool ordered = true;
  store.Each({}, [&](const JournalRecord& r) {
    ordered = ordered && r.id < last;
    last = r.id;
    ++seen;
    return true;
  });
  EXPECT_EQ(seen, 1234);
  EXPECT_TRUE(ordered);
  seen = 0;
  // The callback returns true for nine records and false on the tenth, which stops the listing
  // with seen at exactly 10.
  store.Each({.serial = "111111"}, [&](const JournalRecord&) { return ++seen < 10; });
  EXPECT_EQ(seen, 10);
  // The cursor of the stopped listing is gone.
  EXPECT_EQ(store.Find({.serial = "111111"}).size(), 1234u);
}

TEST_F(ServerJournalTest, AnOlderSchemaIsUpgradedWithItsRecords) {
  {
    PgConnection db = Admin();
    db.Run("CREATE TABLE px3_schema (version INTEGER NOT NULL); INSERT INTO px3_schema VALUES (1);");
    // Only the first schema step is applied, so the tables match the version 1 just recorded.
    db.Run(std::string(ServerSchemaSteps()[0]));
    db.Run("INSERT INTO px3_records (uid, operation, started, serial, outcome) "
           "VALUES ('old', 'read', '2025-01-02T03:04:05Z', '654321', 'succeeded')");
  }
  {
    // Listing reads it as it is and changes nothing.
    PgJournalStore listing(Target(), JournalAccess::kList);
    EXPECT_EQ(listing.schemaVersion(), 1);
    ASSERT_EQ(listing.Find({}).size(), 1u);
  }
  // Opening for writing is what upgrades the schema; the listing above left it at 1.
  PgJournalStore store(Target(), JournalAccess::kWrite);
  EXPECT_EQ(store.schemaVersion(), CurrentServerSchemaVersion());
  const auto found = store.Find({.serial = "654321"});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].outcome, Outcome::kSucceeded);
  PgConnection db = Admin();
  EXPECT_EQ(db.Execute("SELECT version FROM px3_schema").Text(0, 0),
            std::to_string(CurrentServerSchemaVersion()));
  // The old row was inserted without naming received, and must have a value there after the
  // upgrade.
  EXPECT_EQ(db.Execute("SELECT count(*) FROM px3_records WHERE received IS NOT NULL").Text(0, 0), "1");
}

TEST_F(ServerJournalTest, ANewerSchemaIsRefusedAndLeftAsItIs) {
  Admin().Run("CREATE TABLE px3_schema (version INTEGER NOT NULL); INSERT INTO px3_schema VALUES (99);");
  // The refusal comes from the constructor, so FAIL is reached only if the store opens.
  try {
    PgJournalStore store(Target(), JournalAccess::kWrite);
    FAIL() << "a newer schema was taken";
  } catch (const JournalError& error) {
    EXPECT_EQ(error.reason(), "journal d'une version plus récente de px3");
  }
  EXPECT_EQ(Admin().Execute("SELECT version FROM px3_schema").Text(0, 0), "99");
}

TEST_F(ServerJournalTest, SeveralBenchesMakingTheSchemaAtOnceAllGetIt) {
  std::vector<std::thread> benches;
  // One slot per thread, sized before any starts: each thread writes only its own element and the
  // vector never moves, so no lock is needed.
  std::vector<std::string> failures(6);
  for (std::size_t i = 0; i < failures.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. Exceptions are caught
    // inside the thread, since one escaping would end the whole test program.
    benches.emplace_back([&, i] {
      try {
        PgJournalStore store(Target(), JournalAccess::kWrite);
        store.Save(Record("bench-" + std::to_string(i), "", "2025-12-22T10:40:00Z"));
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  }
  // Joining first makes the failures complete and safe to read.
  for (std::thread& bench : benches) bench.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  EXPECT_EQ(PgJournalStore(Target(), JournalAccess::kList).Find({}).size(), failures.size());
}

TEST_F(ServerJournalTest, SendingTheBenchRecordsAddsOnlyWhatTheServerLacks) {
  PgJournalStore store(Target(), JournalAccess::kWrite);
  JournalRecord begun = Record("begun", "111111", "2025-12-22T10:00:00Z");
  store.Save(begun);  // the server lost mid-operation: its end is on the bench
  JournalRecord had = Record("had", "222222", "2025-12-22T09:00:00Z");
  had.ended = "2025-12-22T09:01:00Z";
  had.outcome = Outcome::kSucceeded;
  store.Save(had);
  JournalRecord ended = begun;
  ended.ended = "2025-12-22T10:01:00Z";
  ended.outcome = Outcome::kSucceeded;
  JournalRecord fresh = Record("fresh", "333333", "2025-12-22T11:00:00Z");
  const std::vector<JournalRecord> bench = {ended, had, fresh};
  // Two are sent: the end of "begun" and the whole of "fresh"; "had" is already there complete.
  // Sending the same list again finds nothing to add, although "fresh" still has no end.
  EXPECT_EQ(store.SendMissing(bench), 2);
  EXPECT_EQ(store.SendMissing(bench), 0);
  const auto found = store.Find({});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(store.Find({.serial = "111111"})[0].outcome, Outcome::kSucceeded);
}

TEST_F(ServerJournalTest, AConnectionCutByTheServerIsMadeAgainAtTheNextSave) {
  PgJournalStore store(Target(), JournalAccess::kWrite);
  store.Save(Record("before", "", "2025-12-22T10:00:00Z"));
  // What a restart of the server does to every connection.
  Admin().Execute(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 AND pid <> "
      "pg_backend_pid()",
      {database_});
  // The store still holds the dead connection here; this save must replace it without throwing or
  // losing the record.
  store.Save(Record("after", "", "2025-12-22T11:00:00Z"));
  EXPECT_EQ(store.Find({}).size(), 2u);
}

TEST_F(ServerJournalTest, TheJournalWritesToTheServerAndNothingOnTheBench) {
  testing::ScratchDir dir;
  const auto local = dir.path() / "sauvegardes" / std::string(kJournalFileName);
  // Declared outside the block because the report callback refers to it, so it must outlive the
  // journal.
  std::vector<std::string> problems;
  {
    Journal journal({.file = local,
                     .report = [&](const JournalProblem& p) { problems.push_back(p.Text()); },
                     .server = Target()},
                    {.device = "sim"});
    journal.Start(Operation::kRead, {.serial = "123456"}).Finish(Outcome::kSucceeded);
  }
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(local));
  const auto found = PgJournalStore(Target(), JournalAccess::kList).Find({});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].serial, "123456");
  EXPECT_EQ(found[0].outcome, Outcome::kSucceeded);
}

}  // namespace
}  // namespace px3::journal

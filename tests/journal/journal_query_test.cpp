// The bench journal's filters: each chooses its records, alone or with
// others, and each is found by its own index, in the listing's order.
#include <gtest/gtest.h>

#include "child_process.h"
#include "journal/sqlite_database.h"
#include "journal/sqlite_journal.h"
#include "platform/process/process_identity.h"
#include "scratch_dir.h"

namespace px3::journal {
namespace {

// The two lots share their first 60 characters and differ in the last four. A prefix of 12
// therefore matches both, while one of 62 ends in "9c" and matches kOtherLot only. At 64
// characters each is a whole lot, not a prefix.
const std::string kLot = std::string(60, 'a') + "0f1e";
const std::string kOtherLot = std::string(60, 'a') + "9c8d";

// One row of the table in SetUp. file and copy come last with defaults, so a row without a copy
// can stop early, as c to f do.
struct Made {
  std::string id;
  Operation operation;
  std::string started;
  std::string serial;
  std::string bench;
  std::string lot;
  Outcome outcome;
  std::string file = {};
  std::string copy = {};
};

// A record of a px3 that ended long ago (its process gone), and one of
// this process, which still runs.
std::string GoneHolder() {
  // The identity is taken inside the child, so it names a process that has ended once Wait
  // returns. A child that gives nothing back yields "", which SetUp refuses, since an empty holder
  // would not stand for a process that is gone.
  testing::Child child([] { return ThisProcessIdentity(); });
  return child.Wait().value_or("");
}

// Fills a real SQLite journal with six records before each test. Their ids run from a to f in the
// order they started, so a listing, newest first, can be compared as one short string.
class JournalQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string gone = GoneHolder();
    ASSERT_FALSE(gone.empty());
    // The rows overlap on purpose, so that no filter gives the same answer as ignoring it. For
    // example a, b and c share a serial, but only c of them is on banc2, and b and c share a lot
    // and a file name but not an outcome.
    const Made made[] = {
        {"a", Operation::kRead, "2025-12-20T08:00:00Z", "111111", "banc1", "", Outcome::kSucceeded,
         "/x/lu.px3", "/x/sauvegardes/20251220-090000.PX3"},
        {"b", Operation::kProgram, "2025-12-21T08:00:00Z", "111111", "banc1", kLot,
         Outcome::kSucceeded, "/lot/111111.PX3", "/lot/sauvegardes/20251221-090000.PX3"},
        {"c", Operation::kVerify, "2025-12-21T09:00:00Z", "111111", "banc2", kLot, Outcome::kFailed,
         "/lot/111111.PX3"},
        {"d", Operation::kProgram, "2025-12-22T08:00:00Z", "222222", "banc2", kOtherLot,
         Outcome::kUnfinished, "/lot2/222222.PX3"},  // its px3 gone: interrompu
        {"e", Operation::kProgram, "2025-12-22T09:00:00Z", "333333", "banc1", kOtherLot,
         Outcome::kInterrupted, "/lot2/333333.PX3"},
        {"f", Operation::kFactory, "2025-12-23T08:00:00Z", "444444", "banc2", "",
         Outcome::kUnfinished, "/x/USINE.PX3"},  // this px3, still at it: en cours
    };
    // This writing store is local to SetUp, so it is closed before a test opens the same file to
    // list it.
    SqliteJournalStore store(file(), JournalAccess::kWrite);
    for (const Made& m : made) {
      JournalRecord r{.id = m.id, .operation = m.operation, .started = m.started,
                      .file = m.file, .serial = m.serial, .outcome = m.outcome,
                      .copy = m.copy, .bench = m.bench, .lot = m.lot};
      // Only d and f stay without an end. e is completed as interrupted and so has one, which
      // keeps it apart from d although both read the same in a listing.
      if (m.outcome != Outcome::kUnfinished) r.ended = m.started;
      // d and f are both stored as kUnfinished, so the holder alone makes one read as interrupted
      // and the other as running.
      r.holder = m.id == "f" ? ThisProcessIdentity() : gone;
      store.Save(r);
    }
  }
  std::filesystem::path file() const { return scratch.path() / std::string(kJournalFileName); }

  testing::ScratchDir scratch;
};

// Joins the ids in the order the store visits them, so one comparison checks both which records
// were chosen and their order. The visitor returns true to be given the next record.
std::string Ids(SqliteJournalStore& store, const JournalQuery& query) {
  std::string ids;
  store.Each(query, [&ids](const JournalRecord& r) {
    ids += r.id;
    return true;
  });
  return ids;
}

TEST_F(JournalQueryTest, EachFilterAloneAndTogetherChoosesItsRecordsNewestFirst) {
  SqliteJournalStore store(file(), JournalAccess::kList);
  struct Case {
    JournalQuery query;
    const char* ids;
  };
  // since includes its own instant and until leaves it out: c starts at exactly 09:00:00 on the
  // 21st, so it is in "fedc" and not in "ba". A file is matched by its last name whatever the case
  // and the folder: "111111.px3" finds /lot/111111.PX3, and so does /ailleurs/111111.PX3. Filters
  // given together must all hold.
  const Case cases[] = {
      {{}, "fedcba"},
      {{.serial = "111111"}, "cba"},
      {{.since = "2025-12-21T09:00:00Z"}, "fedc"},
      {{.until = "2025-12-21T09:00:00Z"}, "ba"},  // started before it
      {{.since = "2025-12-21T00:00:00Z", .until = "2025-12-22T08:30:00Z"}, "dcb"},
      {{.bench = "banc1"}, "eba"},
      {{.bench = "banc3"}, ""},
      {{.lot = kLot}, "cb"},
      {{.lot = kOtherLot.substr(0, 12)}, "edcb"},  // both lots start so
      {{.lot = kOtherLot.substr(0, 62)}, "ed"},
      {{.lot = "0123"}, ""},
      {{.operation = Operation::kProgram}, "edb"},
      {{.operation = Operation::kFactory}, "f"},
      {{.outcome = Outcome::kSucceeded}, "ba"},
      {{.outcome = Outcome::kFailed}, "c"},
      {{.outcome = Outcome::kInterrupted}, "ed"},  // completed so, or its px3 gone
      {{.outcome = Outcome::kRunning}, "f"},
      {{.file = "111111.px3"}, "cb"},
      {{.file = "20251220-090000.PX3"}, "a"},  // a copy's name
      {{.serial = "111111", .bench = "banc2"}, "c"},
      {{.bench = "banc1", .lot = kLot, .operation = Operation::kProgram}, "b"},
      {{.serial = "111111", .file = "/ailleurs/111111.PX3", .outcome = Outcome::kSucceeded}, "b"},
      {{.lot = kOtherLot, .outcome = Outcome::kRunning}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(store, c.query), c.ids) << c.query.serial << "|" << c.query.since << "|"
                                          << c.query.until << "|" << c.query.bench << "|"
                                          << c.query.lot << "|" << c.query.file;
  }
  // A listing that stops reads no further.
  int seen = 0;
  // The visitor returns true at the first record (1 < 2) and false at the second (2 < 2), so the
  // count stays at 2 although six records match.
  store.Each({}, [&seen](const JournalRecord&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
}

TEST_F(JournalQueryTest, AnUnfinishedRecordReadsEnCoursWhileItsHolderRuns) {
  SqliteJournalStore store(file(), JournalAccess::kList);
  const auto records = store.Find({});
  // The size is asserted because the lines below index into the list. Newest first, 0 is f, 1 is e
  // and 2 is d.
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].id, "f");
  EXPECT_EQ(OutcomeWithReason(records[0]), "en cours");
  EXPECT_EQ(records[2].id, "d");
  EXPECT_EQ(OutcomeWithReason(records[2]), "interrompu");
  EXPECT_EQ(OutcomeWithReason(records[1]), "interrompu");  // e, ended so
}

// How SQLite runs each filter: a search of that filter's index (never the
// whole journal read in date order and each record tried), in the
// listing's order without sorting (but a lot's prefix, a range).
TEST_F(JournalQueryTest, EachFilterIsFoundByItsIndex) {
  SqliteJournalStore store(file(), JournalAccess::kList);
  struct Case {
    JournalQuery query;
    std::vector<std::string> steps;  // each a line of the plan, in order
  };
  // A whole lot is an equality, so its index already gives the listing's order. A prefix such as
  // "aaaa" is a range that may span several lots, whose dates interleave, hence the sort. The
  // outcome shows as <expr> because its index is on an expression, not on a plain column. A file
  // name is searched among files and among copies, each by its own index, and the two ordered
  // results are merged.
  const Case cases[] = {
      {{}, {"SCAN records USING INDEX records_started"}},
      {{.serial = "111111"}, {"SEARCH records USING INDEX records_serial (serial=?)"}},
      {{.since = "2025-12-21T00:00:00Z"},
       {"SEARCH records USING INDEX records_started (started>?)"}},
      {{.since = "2025-12-21T00:00:00Z", .until = "2025-12-22T00:00:00Z"},
       {"SEARCH records USING INDEX records_started (started>? AND started<?)"}},
      {{.serial = "111111", .since = "2025-12-21T00:00:00Z"},
       {"SEARCH records USING INDEX records_serial (serial=? AND started>?)"}},
      {{.bench = "banc1"}, {"SEARCH records USING INDEX records_bench (bench=?)"}},
      {{.lot = kLot}, {"SEARCH records USING INDEX records_lot (lot=?)"}},
      {{.lot = "aaaa"},
       {"SEARCH records USING INDEX records_lot (lot>? AND lot<?)",
        "USE TEMP B-TREE FOR ORDER BY"}},
      {{.operation = Operation::kVerify},
       {"SEARCH records USING INDEX records_operation (operation=?)"}},
      {{.outcome = Outcome::kFailed}, {"SEARCH records USING INDEX records_outcome (<expr>=?)"}},
      {{.outcome = Outcome::kInterrupted},
       {"SEARCH records USING INDEX records_outcome (<expr>=?)"}},
      {{.outcome = Outcome::kRunning}, {"SEARCH records USING INDEX records_outcome (<expr>=?)"}},
      {{.file = "lu.px3"},
       {"MERGE (UNION)", "LEFT", "SEARCH records USING INDEX records_file_name (file_name=?)",
        "RIGHT", "SEARCH records USING INDEX records_copy_name (copy_name=?)"}},
  };
  for (const Case& c : cases) {
    const std::string plan = store.Plan(c.query);
    std::size_t at = 0;
    for (const std::string& step : c.steps) {
      // The search resumes where the last step was found, so the steps must come in the order
      // listed. The added newline makes each step the end of its line: a plan line that goes on
      // with a further condition does not match.
      const std::size_t found = plan.find(step + "\n", at);
      EXPECT_NE(found, std::string::npos) << "«" << step << "» not in:\n" << plan;
      // A step that is missing leaves the position alone, so the steps after it are still looked
      // for.
      if (found != std::string::npos) at = found + step.size();
    }
    // Without a lot, or with a whole one of 64 characters, the plan must not sort at all. Only a
    // prefix may.
    if (c.query.lot.empty() || c.query.lot.size() == 64) {
      EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    }
  }
}

// A journal of the previous px3: its records get their bench (their host)
// and their files' names, so every filter finds them.
TEST(JournalUpgrade, TheRecordsOfAnOlderJournalAreFoundByTheNewFilters) {
  testing::ScratchDir scratch;
  const auto file = scratch.path() / std::string(kJournalFileName);
  {
    // Builds the older journal by hand: the first two schema steps, then user_version set to 2 to
    // agree with them. The row names neither a bench nor a lot. The block closes the database
    // before a store opens the file.
    SqliteDatabase db(file, {.create = true});
    db.Execute(SchemaSteps()[0]);
    db.Execute(SchemaSteps()[1]);
    db.Execute("PRAGMA user_version = 2;"
               "INSERT INTO records (operation, started, ended, serial, outcome, file, copy, host, "
               "uid) VALUES ('program', '2025-01-10T08:00:00Z', '2025-01-10T08:01:00Z', "
               "'111111', 'succeeded', '/Atelier/Lot/Client.PX3', "
               "'/Atelier/sauvegardes/20250110-090000.PX3', 'etabli', 'old');");
  }
  {
    // The filters must work before any upgrade too: the bench is matched against the host, the
    // file name without regard to case, and a lot finds nothing.
    SqliteJournalStore old(file, JournalAccess::kList);  // read as it is
    EXPECT_EQ(Ids(old, {.bench = "etabli", .file = "client.px3"}), "old");
    EXPECT_EQ(Ids(old, {.lot = kLot}), "");
  }
  // Opening for writing brings the schema up to date, and the searches below then run on the
  // upgraded rows.
  SqliteJournalStore store(file, JournalAccess::kWrite);
  ASSERT_EQ(store.schemaVersion(), CurrentSchemaVersion());
  EXPECT_EQ(Ids(store, {.bench = "etabli"}), "old");
  EXPECT_EQ(Ids(store, {.file = "CLIENT.px3"}), "old");
  EXPECT_EQ(Ids(store, {.file = "20250110-090000.px3"}), "old");
  EXPECT_EQ(Ids(store, {.serial = "111111", .outcome = Outcome::kSucceeded}), "old");
  const auto records = store.Find({});
  ASSERT_EQ(records.size(), 1u);
  // The upgrade takes the bench from the host, but the lot stays empty because the old row holds
  // nothing to fill it from.
  EXPECT_EQ(records[0].bench, "etabli");
  EXPECT_EQ(records[0].lot, "");
}

TEST(JournalWords, TheWordsATechnicianTypes) {
  struct Case {
    const char* word;
    std::optional<Operation> operation;
    std::optional<Outcome> outcome;
  };
  // Case and accents do not count, and a hyphen may stand for a space, so "REUSSI" and "en-cours"
  // are understood. The whole word must match: "lecturex" is refused, and so is "succeeded", the
  // form stored in the database.
  const Case cases[] = {
      {"lecture", Operation::kRead, {}},
      {"Programmation", Operation::kProgram, {}},
      {"vérification", Operation::kVerify, {}},
      {"verification", Operation::kVerify, {}},
      {"prog. défaut", Operation::kFactory, {}},
      {"defaut", Operation::kFactory, {}},
      {"réussi", {}, Outcome::kSucceeded},
      {"REUSSI", {}, Outcome::kSucceeded},
      {"échec", {}, Outcome::kFailed},
      {"abandonné", {}, Outcome::kAbandoned},
      {"interrompu", {}, Outcome::kInterrupted},
      {"en cours", {}, Outcome::kRunning},
      {"en-cours", {}, Outcome::kRunning},
      {"fin non confirmée", {}, Outcome::kEndNotConfirmed},
      {"verification-differente", {}, Outcome::kVerifyDifferent},
      {"", {}, {}},
      {"succeeded", {}, {}},
      {"lecturex", {}, {}},
  };
  // Each word goes to both functions, which also checks that a word for an operation is not taken
  // for an outcome, nor the reverse.
  for (const Case& c : cases) {
    EXPECT_EQ(OperationFromWord(c.word), c.operation) << c.word;
    EXPECT_EQ(OutcomeFromWord(c.word), c.outcome) << c.word;
  }
}

}  // namespace
}  // namespace px3::journal

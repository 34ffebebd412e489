/*
 * Runs operations through Journal and JournalEntry and checks which records reach a store, and in
 * what state. Most tests replace the database, through the open hooks, with a MemoryStore that
 * writes into maps owned by the fixture, so the records outlive the store. The hooks and stores
 * read the fixture's flags and clock at each call, which lets a test change them in the middle of
 * an operation. The shared journal's tests add a second set of maps and flags for the server. One
 * test uses the real SQLite store and a child process that ends without completing its record.
 */
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <map>

#include "child_process.h"
#include "image/codec_type_and_code.h"
#include "image/config_file.h"
#include "journal/sha256.h"
#include "journal/sqlite_journal.h"
#include "scratch_dir.h"
#include "test_images.h"

namespace px3::journal {
namespace {

// A store in memory that can be told to fail, to see what the journal
// does around it.
struct MemoryStore : JournalStore {
  // Keyed by id, so a later save of the same operation replaces the earlier state, and the size
  // counts operations rather than saves. The store does not own what these pointers name, and all
  // three must be set before the first save.
  std::map<std::string, JournalRecord>* records;
  std::vector<std::string>* saves;  // ids, in order
  // A pointer and not a copy, so that a test can make a store that is already open start or stop
  // failing.
  const bool* failing;
  void Save(const JournalRecord& record) override {
    // Thrown before anything is written: a save that fails leaves the record's last saved state in
    // the map.
    if (*failing) throw JournalError("/atelier/sauvegardes/journal.sqlite", "plus de place");
    (*records)[record.id] = record;
    saves->push_back(record.id);
  }
  // Lists nothing, because these tests read the maps directly.
  void Each(const JournalQuery&, const RecordVisitor&) override {}
};

class JournalTest : public ::testing::Test {
 protected:
  // The hooks capture the fixture, so the journal must not outlive it. Each test keeps its journal
  // as a local of the test body.
  Journal MakeJournal() {
    return Journal(
        {.file = "/atelier/sauvegardes/journal.sqlite",
         .report = [this](const JournalProblem& problem) { problems.push_back(problem.Text()); },
         .now = [this] { return now; },
         .open = [this](const std::filesystem::path&) -> std::unique_ptr<JournalStore> {
           // Counted before the failure is thrown, so attempts that fail are in the total as well.
           ++opens;
           if (openFails)
             throw JournalError("/atelier/sauvegardes/journal.sqlite", "permission refusée");
           auto store = std::make_unique<MemoryStore>();
           store->records = &records;
           store->saves = &saves;
           store->failing = &failing;
           return store;
         }},
        {.device = "sim", .deviceById = "", .version = "1.0.0", .login = "tech", .host = "etabli"});
  }
  // The reference is to the map's own entry, so a further save of the same operation changes what
  // it shows.
  const JournalRecord& Only() {
    EXPECT_EQ(records.size(), 1u);
    return records.begin()->second;
  }

  std::time_t now = 1'766'400'000;  // 2025-12-22T10:40:00Z
  std::map<std::string, JournalRecord> records;
  std::vector<std::string> saves;
  std::vector<std::string> problems;
  bool failing = false;
  bool openFails = false;
  int opens = 0;
};

TEST_F(JournalTest, ARecordIsWrittenAtTheStartAndCompletedAtTheEnd) {
  Journal journal = MakeJournal();
  EepromImage sent = testing::PatternImage(1);
  // Type 2 is the one named ZA160, which the last check of this test expects.
  sent[kRadioTypeIndex] = 2;
  {
    JournalEntry entry =
        journal.Start(Operation::kProgram, {.serial = "123456", .file = "lot/PROGDEF.PX3"});
    // Read while the entry is still open: Start has already saved the record, with no end and the
    // outcome kUnfinished.
    const JournalRecord& started = Only();
    EXPECT_EQ(started.started, "2025-12-22T10:40:00Z");
    EXPECT_TRUE(started.ended.empty());
    EXPECT_EQ(started.outcome, Outcome::kUnfinished);
    EXPECT_EQ(started.serial, "123456");
    EXPECT_EQ(started.device, "sim");
    EXPECT_EQ(started.login, "tech");
    EXPECT_EQ(started.host, "etabli");
    EXPECT_EQ(started.version, "1.0.0");
    // A relative path is stored as an absolute one, so that it still names the file when the
    // journal is read from another folder.
    EXPECT_EQ(started.file, (std::filesystem::current_path() / "lot/PROGDEF.PX3").string());

    entry.SetImageSent(sent);
    entry.SetCopy("sauvegardes/20251222-104000.PX3");
    // Known before the end: a crash from here keeps the backup's name.
    EXPECT_EQ(Only().copy, (std::filesystem::current_path() / "sauvegardes/20251222-104000.PX3").string());
    // A different pattern from the one sent, so the two hashes differ and the check below can tell
    // which image was hashed. Both have the same type byte.
    EepromImage readBack = testing::PatternImage(9);
    readBack[kRadioTypeIndex] = 2;
    entry.SetImageRead(readBack);
    // 62 seconds after 10:40:00 gives the end expected below, 10:41:02.
    now += 62;
    entry.Finish(Outcome::kSucceeded);
  }
  const JournalRecord& done = Only();
  EXPECT_EQ(done.ended, "2025-12-22T10:41:02Z");
  EXPECT_EQ(done.outcome, Outcome::kSucceeded);
  EXPECT_EQ(done.sha256, Sha256Hex(FormatConfigText(sent)));  // of what was sent
  EXPECT_EQ(done.setType, "ZA160");                             // as read back
}

TEST_F(JournalTest, AReadKeepsTheHashOfWhatItReadAndEachOperationItsOwnId) {
  Journal journal = MakeJournal();
  const EepromImage read = testing::PatternImage(4);
  std::string first;
  {
    // No image is sent in a read, so the hash has to come from the image read.
    JournalEntry entry = journal.Start(Operation::kRead);
    entry.SetImageRead(read);
    entry.Finish(Outcome::kSucceeded);
    first = entry.record().id;
    EXPECT_EQ(entry.record().sha256, ImageSha256(read));
  }
  journal.Start(Operation::kRead).Finish(Outcome::kAbandoned);
  EXPECT_EQ(records.size(), 2u);
  // The second operation was abandoned. Had it reused the first id, it would have replaced this
  // outcome.
  EXPECT_EQ(records[first].outcome, Outcome::kSucceeded);
}

TEST_F(JournalTest, AnOperationLeftWithoutItsEndReadsInterrompu) {
  Journal journal = MakeJournal();
  { JournalEntry entry = journal.Start(Operation::kFactory); }
  // Leaving the scope without Finish still completes the record, with an end time and
  // kInterrupted.
  EXPECT_EQ(Only().outcome, Outcome::kInterrupted);
  EXPECT_FALSE(Only().ended.empty());
  EXPECT_EQ(OutcomeText(Only().outcome), "interrompu");
  // A record that was never completed reads with the same word, so the text alone does not tell
  // the two apart.
  EXPECT_EQ(OutcomeText(Outcome::kUnfinished), "interrompu");
}

TEST_F(JournalTest, AProblemIsToldOnceAndTheOperationGoesOn) {
  Journal journal = MakeJournal();
  // Two operations now fail at every save. Nothing is thrown to the caller, and the same problem
  // is reported once, not once per save.
  failing = true;
  {
    JournalEntry entry = journal.Start(Operation::kProgram);
    entry.SetImageSent(testing::PatternImage(1));
    entry.Finish(Outcome::kSucceeded);
  }
  journal.Start(Operation::kVerify).Finish(Outcome::kVerifyDifferent);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "journal non écrit : /atelier/sauvegardes/journal.sqlite : plus de place");
  // Room again: the next save writes the whole record.
  failing = false;
  // Only this operation is in the map afterwards: the two made while saving failed are not written
  // later.
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  EXPECT_EQ(Only().operation, Operation::kRead);
  EXPECT_EQ(Only().outcome, Outcome::kSucceeded);
}

TEST_F(JournalTest, AJournalThatCannotBeOpenedIsTriedAgainAtTheNextOperation) {
  Journal journal = MakeJournal();
  openFails = true;
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  EXPECT_EQ(problems, std::vector<std::string>{
                          "journal non écrit : /atelier/sauvegardes/journal.sqlite : permission refusée"});
  // The journal must not remember the failure as final: the next operation tries to open again and
  // its record is saved.
  openFails = false;
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  EXPECT_EQ(records.size(), 1u);
  // Two failed operations with two saves each make four attempts. The fifth succeeds, and that
  // store then serves both saves of the last operation.
  EXPECT_EQ(opens, 5);  // the two saves of each failed operation, then one
}

TEST_F(JournalTest, AnotherFileIsOpenedAtTheNextSave) {
  std::vector<std::filesystem::path> opened;
  Journal journal({.file = "/a/journal.sqlite",
                   .open = [&](const std::filesystem::path& f) -> std::unique_ptr<JournalStore> {
                     opened.push_back(f);
                     auto store = std::make_unique<MemoryStore>();
                     store->records = &records;
                     store->saves = &saves;
                     store->failing = &failing;
                     return store;
                   }},
                  {});
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  // Changes the file between two operations. Each operation saves twice, yet each file is opened
  // once, so the store is kept until the file changes.
  journal.SetFile("/b/journal.sqlite");
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  EXPECT_EQ(opened, (std::vector<std::filesystem::path>{"/a/journal.sqlite", "/b/journal.sqlite"}));
}

TEST(JournalFacts, HashTypeNameAndIds) {
  // The well-known SHA-256 values for "abc" and for empty input, which check the padding of a
  // short message and of none.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  struct TypeCase {
    std::uint8_t byte;
    const char* name;
  };
  // Bytes 0 to 3 have names of their own. 4 is the first without one and 255 the last possible,
  // and both give the same fallback name.
  for (const TypeCase& c : {TypeCase{0, "VE40"}, TypeCase{1, "VU80"}, TypeCase{2, "ZA160"},
                            TypeCase{3, "RI450"}, TypeCase{4, "PX XXX"}, TypeCase{255, "PX XXX"}}) {
    EepromImage image{};
    image[kRadioTypeIndex] = c.byte;
    EXPECT_EQ(SetTypeName(image), c.name) << int{c.byte};
  }
  const std::string a = NewRecordId();
  // 32 hexadecimal digits and 4 hyphens. Index 14 follows the groups of 8 and 4 and their hyphens,
  // and holds the UUID version, here 4 for a random one.
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(a, NewRecordId());
}

// The real store under the journal: what a crash leaves (the record as
// written at its start, by a px3 that is gone) reads as interrupted.
TEST(JournalOnSqlite, ARecordNeverCompletedIsListedAsUnfinished) {
  testing::ScratchDir scratch;
  const auto file = scratch.path() / "sauvegardes" / kJournalFileName;
  testing::Child crashed([&]() -> std::string {
    std::string problems;
    // Never destroyed: the process ends as a crash would leave it.
    auto* journal = new Journal(
        {.file = file, .report = [&](const JournalProblem& p) { problems += p.Text(); }},
        RunSource("sim"));
    // The entry is left undestroyed as well, since its destruction would complete the record as
    // interrupted and hide the case under test.
    new JournalEntry(journal->Start(Operation::kProgram, {.serial = "123456"}));
    return problems;
  });
  // Waiting comes before the listing: while the child still ran, its record would read as running.
  const auto problems = crashed.Wait();
  SqliteJournalStore reader(file, JournalAccess::kList);
  const auto records = reader.Find({});
  ASSERT_EQ(records.size(), 1u);
  // The stored outcome is still the one written at the start. "interrompu" is worked out on
  // reading, from a holder that is gone.
  EXPECT_EQ(records[0].outcome, Outcome::kUnfinished);
  EXPECT_EQ(OutcomeWithReason(records[0]), "interrompu");
  EXPECT_FALSE(records[0].login.empty());
  EXPECT_EQ(problems, "");
}

// The shared journal beside the local one: a server that fails sends the
// rest of the operation to the local journal, said once.
class SharedJournalTest : public JournalTest {
 protected:
  // Like MakeJournal, with a server as well. The local store here neither counts its openings nor
  // fails to open.
  Journal MakeShared() {
    return Journal(
        {.file = "/atelier/sauvegardes/journal.sqlite",
         .report = [this](const JournalProblem& problem) {
           problems.push_back(problem.Text());
           // In these tests the only problem expected is the loss of the server, so each report
           // must carry this flag.
           EXPECT_TRUE(problem.sharedAway);
         },
         .now = [this] { return now; },
         .open = [this](const std::filesystem::path&) -> std::unique_ptr<JournalStore> {
           auto store = std::make_unique<MemoryStore>();
           store->records = &records;
           store->saves = &saves;
           store->failing = &failing;
           return store;
         },
         .server = "host=atelier dbname=px3 user=bench",
         .openServer = [this](const std::string& server) -> std::unique_ptr<JournalStore> {
           EXPECT_EQ(server, "host=atelier dbname=px3 user=bench");
           ++serverOpens;
           if (serverAway) throw JournalError("host=atelier dbname=px3", "serveur injoignable");
           auto store = std::make_unique<MemoryStore>();
           store->records = &serverRecords;
           store->saves = &serverSaves;
           store->failing = &serverFailing;
           return store;
         }},
        {.device = "sim", .deviceById = "", .version = "1.0.0", .login = "tech", .host = "etabli"});
  }
  // Kept apart from the bench's own maps, so a test can tell where each record went.
  std::map<std::string, JournalRecord> serverRecords;
  std::vector<std::string> serverSaves;
  bool serverAway = false;
  bool serverFailing = false;
  int serverOpens = 0;
};

TEST_F(SharedJournalTest, RecordsGoToTheServerAndNotToTheBench) {
  Journal journal = MakeShared();
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  ASSERT_EQ(serverRecords.size(), 1u);
  EXPECT_EQ(serverRecords.begin()->second.outcome, Outcome::kSucceeded);
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(problems.empty());
  // One connection serves both the start and the end of the operation.
  EXPECT_EQ(serverOpens, 1);
}

TEST_F(SharedJournalTest, AServerAwayIsSaidOnceAndTheBenchKeepsEveryRecord) {
  serverAway = true;
  Journal journal = MakeShared();
  journal.Start(Operation::kRead).Finish(Outcome::kSucceeded);
  journal.Start(Operation::kProgram).Finish(Outcome::kFailed, "pas de réponse");
  EXPECT_EQ(records.size(), 2u);
  EXPECT_EQ(problems, std::vector<std::string>{"journal partagé injoignable, noté sur ce poste : "
                                               "host=atelier dbname=px3 : serveur injoignable"});
  // Not tried again at once: a server that does not answer would hold
  // every operation up to its connection timeout.
  EXPECT_EQ(serverOpens, 1);
  serverAway = false;
  // The clock has not moved since the failure, so this is one second short of the pause, and the
  // record still goes to the bench. The further second below makes the pause exactly over, and the
  // server is tried again.
  now += kServerRetrySeconds - 1;
  journal.Start(Operation::kVerify).Finish(Outcome::kSucceeded);
  EXPECT_EQ(serverOpens, 1);
  EXPECT_EQ(records.size(), 3u);
  // Back once the pause is over, the server has the next one.
  now += 1;
  journal.Start(Operation::kVerify).Finish(Outcome::kSucceeded);
  // The server receives only the new record. The three kept on the bench stay there and are not
  // copied over.
  EXPECT_EQ(serverRecords.size(), 1u);
  EXPECT_EQ(records.size(), 3u);
}

TEST_F(SharedJournalTest, AServerLostMidOperationGetsTheEndOnTheBench) {
  Journal journal = MakeShared();
  {
    JournalEntry entry = journal.Start(Operation::kProgram);
    // The start is already on the server. The save made by SetCopy is the one that fails, and it
    // sends the record to the bench.
    serverFailing = true;
    entry.SetCopy("sauvegardes/123.PX3");
    serverFailing = false;  // the rest of the operation stays on the bench
    entry.Finish(Outcome::kSucceeded);
  }
  ASSERT_EQ(serverRecords.size(), 1u);
  // The server keeps the record as it was at the start, without an end. The bench has the
  // completed one under the same id, by which the two can be matched.
  EXPECT_TRUE(serverRecords.begin()->second.ended.empty());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.begin()->second.id, serverRecords.begin()->second.id);
  EXPECT_EQ(records.begin()->second.outcome, Outcome::kSucceeded);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace px3::journal

// The bench journal never holds the work and never loses a record: a
// journal another program holds is waited for briefly and its record kept
// for later; a log removed underneath is said and mended; a FIFO or a
// device in the journal's place is refused at once; a journal in a folder
// the user may not write is still listed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "child_process.h"
#include "journal/deferred_records.h"
#include "journal/journal.h"
#include "journal/sqlite_database.h"
#include "journal/sqlite_journal.h"
#include "scratch_dir.h"

namespace px3::journal {
namespace {

class JournalNeverHoldsTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const {
    return scratch.path() / "sauvegardes" / std::string(kJournalFileName);
  }
  Journal MakeJournal() {
    return Journal({.file = file(),
                    .report = [this](const JournalProblem& p) { problems.push_back(p.Text()); }},
                   RunSource("sim", "banc1"));
  }
  std::vector<JournalRecord> Listed() const {
    return SqliteJournalStore(file(), JournalAccess::kList).Find({});
  }

  testing::ScratchDir scratch;
  std::vector<std::string> problems;
};

// Another program writing the journal (a copy tool, an sqlite3 shell left
// in a transaction): each save waits its short time, the record is kept
// beside the journal, and the next save that finds the journal free writes
// it, whether this px3's or the next one's.
TEST_F(JournalNeverHoldsTest, ABusyJournalKeepsTheRecordForTheNextSave) {
  { SqliteJournalStore made(file(), JournalAccess::kWrite); }
  DeferredRecords deferred(file());
  auto other = std::make_unique<SqliteDatabase>(file(), SqliteOpenOptions{});
  other->Execute("BEGIN IMMEDIATE");
  {
    Journal journal = MakeJournal();
    JournalEntry held = journal.Start(Operation::kRead, {.serial = "111111"});
    held.Finish(Outcome::kSucceeded);
    EXPECT_EQ(deferred.Count(), 1u);
    // Let go before this operation's end: that end writes both states.
    JournalEntry freed = journal.Start(Operation::kProgram, {.serial = "222222"});
    EXPECT_EQ(deferred.Count(), 2u);
    other.reset();
    freed.Finish(Outcome::kSucceeded);
    EXPECT_EQ(deferred.Count(), 0u);
  }
  const std::vector<std::string> said = {"journal occupé : enregistrement différé : " +
                                         file().string()};
  EXPECT_EQ(problems, said);  // once
  // Both started in the same second: in either order.
  const auto bySerial = [this](const std::string& serial) {
    return SqliteJournalStore(file(), JournalAccess::kList).Find({.serial = serial});
  };
  ASSERT_EQ(Listed().size(), 2u);
  ASSERT_EQ(bySerial("111111").size(), 1u);
  EXPECT_EQ(bySerial("111111")[0].outcome, Outcome::kSucceeded);
  EXPECT_EQ(bySerial("111111")[0].bench, "banc1");
  ASSERT_EQ(bySerial("222222").size(), 1u);
  EXPECT_EQ(bySerial("222222")[0].outcome, Outcome::kSucceeded);

  // Held to the end of this px3: the next one writes its record.
  other = std::make_unique<SqliteDatabase>(file(), SqliteOpenOptions{});
  other->Execute("BEGIN IMMEDIATE");
  MakeJournal().Start(Operation::kVerify, {.serial = "333333"}).Finish(Outcome::kFailed, "x");
  EXPECT_EQ(deferred.Count(), 1u);
  other.reset();
  MakeJournal().Start(Operation::kRead, {.serial = "444444"}).Finish(Outcome::kSucceeded);
  EXPECT_EQ(deferred.Count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(deferred.folder()));
  ASSERT_EQ(Listed().size(), 4u);
  ASSERT_EQ(bySerial("333333").size(), 1u);
  EXPECT_EQ(bySerial("333333")[0].outcome, Outcome::kFailed);
}

TEST_F(JournalNeverHoldsTest, ALogRemovedWhileWritingIsSaidAndNoRecordIsLost) {
  Journal journal = MakeJournal();
  journal.Start(Operation::kRead, {.serial = "111111"}).Finish(Outcome::kSucceeded);
  ASSERT_TRUE(std::filesystem::remove(file().string() + "-wal"));
  journal.Start(Operation::kProgram, {.serial = "222222"}).Finish(Outcome::kSucceeded);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "journal rouvert : " + file().string() +
                            " : journal.sqlite-wal supprimé pendant l'écriture, enregistrement "
                            "réécrit");
  // Read by another px3 while this one still has it open.
  const auto records = Listed();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].serial, "222222");
  EXPECT_EQ(records[0].outcome, Outcome::kSucceeded);
  EXPECT_EQ(records[1].serial, "111111");
}

TEST_F(JournalNeverHoldsTest, WhatIsNotAFileIsRefusedAtOnceByEveryAccess) {
  std::filesystem::create_directories(file().parent_path());
  struct Case {
    const char* what;
    std::string suffix;  // of the name made
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", "", [](const std::string& name) { ::mkfifo(name.c_str(), 0600); }},
      {"a folder", "", [](const std::string& name) { std::filesystem::create_directory(name); }},
      {"a device", "",
       [](const std::string& name) { std::filesystem::create_symlink("/dev/zero", name); }},
      {"a FIFO for its log", "-wal",
       [](const std::string& name) { ::mkfifo(name.c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(file().parent_path());
    std::filesystem::create_directories(file().parent_path());
    if (!c.suffix.empty()) { SqliteJournalStore made(file(), JournalAccess::kWrite); }
    const std::string name = file().string() + c.suffix;
    std::filesystem::remove(name);
    c.make(name);
    for (JournalAccess access : {JournalAccess::kWrite, JournalAccess::kList}) {
      try {
        SqliteJournalStore store(file(), access);
        ADD_FAILURE() << c.what << ": opened";
      } catch (const JournalError& error) {
        EXPECT_EQ(error.where(), name) << c.what;
        EXPECT_EQ(error.reason(), "ce n'est pas un fichier ordinaire") << c.what;
      }
    }
  }
}

// A journal the user may only read, in a folder the user may not write
// (another user's bench): listed as it is.
TEST_F(JournalNeverHoldsTest, AJournalInAFolderThatCannotBeWrittenIsListed) {
  MakeJournal().Start(Operation::kRead, {.serial = "111111"}).Finish(Outcome::kSucceeded);
  const auto folder = file().parent_path();
  std::filesystem::permissions(file(), std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  testing::Child reader(
      [&]() -> std::string {
        try {
          SqliteJournalStore store(file(), JournalAccess::kList);
          const auto records = store.Find({});
          if (records.size() != 1) return "records: " + std::to_string(records.size());
          return records[0].serial;
        } catch (const JournalError& error) {
          return error.what();
        }
      },
      {.unprivileged = true});
  const auto said = reader.Wait();
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  if (!said) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*said, "111111");
  EXPECT_FALSE(std::filesystem::exists(file().string() + "-shm"));
}

TEST_F(JournalNeverHoldsTest, ALateCopyOfARecordsStartNeverReplacesItsEnd) {
  SqliteJournalStore store(file(), JournalAccess::kWrite);
  JournalRecord started{.id = "x", .operation = Operation::kProgram,
                        .started = "2025-12-22T10:40:00Z", .serial = "123456"};
  JournalRecord ended = started;
  ended.ended = "2025-12-22T10:41:00Z";
  ended.outcome = Outcome::kSucceeded;
  store.Save(ended);
  store.Save(started);
  const auto records = store.Find({});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].outcome, Outcome::kSucceeded);
  EXPECT_EQ(records[0].ended, ended.ended);
}

TEST(DeferredText, EveryFieldComesBackAndAnythingElseIsRefused) {
  JournalRecord r{.id = "5d0c6a0e-1f7b-4c1e-9d2a-3b4c5d6e7f80",
                  .operation = Operation::kVerify,
                  .started = "2025-12-22T10:40:00Z",
                  .ended = "2025-12-22T10:41:00Z",
                  .device = "/dev/ttyUSB0",
                  .deviceById = "usb-x",
                  .file = "/a/b=c\\d\nnouvelle ligne.PX3",
                  .sha256 = std::string(64, 'a'),
                  .setType = "ZA160",
                  .serial = "123456",
                  .outcome = Outcome::kVerifyDifferent,
                  .reason = "l'été\r\n\\n",
                  .copy = "/a/sauvegardes/x.PX3",
                  .version = "1.0.0",
                  .login = "tech",
                  .host = "etabli",
                  .bench = "banc 1",
                  .lot = std::string(64, 'f'),
                  .holder = "boot 12 34"};
  const auto back = RecordOfDeferredText(DeferredText(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(DeferredText(*back), DeferredText(r));
  EXPECT_EQ(back->file, r.file);
  EXPECT_EQ(back->reason, r.reason);
  EXPECT_EQ(back->outcome, r.outcome);
  EXPECT_EQ(back->operation, r.operation);
  for (const char* text :
       {"", "px3 enregistrement différé 1\n", "autre chose\noperation=read\nid=a\nstarted=b\n",
        "px3 enregistrement différé 1\noperation=lire\nid=a\nstarted=b\n",
        "px3 enregistrement différé 1\noperation=read\nid=a\nstarted=b\ninconnu=c\n",
        "px3 enregistrement différé 1\noperation=read\nid=a\nstarted=b\nfile=x\\q\n"})
    EXPECT_FALSE(RecordOfDeferredText(text)) << text;
}

}  // namespace
}  // namespace px3::journal

#include "journal/sqlite_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "child_process.h"
#include "journal/journal.h"
#include "journal/sqlite_database.h"
#include "scratch_dir.h"

namespace px3::journal {
namespace {

using testing::Child;

JournalRecord Record(std::string id, std::string started, std::string serial = {},
                     std::string file = {}) {
  JournalRecord r;
  r.id = std::move(id);
  r.operation = Operation::kProgram;
  r.started = std::move(started);
  r.serial = std::move(serial);
  r.file = std::move(file);
  return r;
}

std::vector<std::string> Ids(const std::vector<JournalRecord>& records) {
  std::vector<std::string> ids;
  for (const JournalRecord& r : records) ids.push_back(r.id);
  return ids;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SqliteJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return scratch.path() / "sauvegardes" / kJournalFileName; }
  testing::ScratchDir scratch;
};

TEST_F(SqliteJournalTest, KeepsEveryFieldAndOneRecordPerId) {
  JournalRecord full{.id = "0f1e2d3c-0000-4000-8000-000000000001",
                     .operation = Operation::kVerify,
                     .started = "2025-12-22T10:40:00Z",
                     .ended = "2025-12-22T10:41:02Z",
                     .device = "/dev/ttyUSB0",
                     .deviceById = "usb-FTDI_FT232R_USB_UART_A1-if00-port0",
                     .file = "/atelier/PROGDEF.PX3",
                     .sha256 = std::string(64, 'a'),
                     .setType = "ZA160",
                     .serial = "123456",
                     .outcome = Outcome::kFailed,
                     .reason = "le poste n'a pas répondu",
                     .copy = "/atelier/sauvegardes/20251222-104000.PX3",
                     .version = "1.0.0",
                     .login = "technicien",
                     .host = "etabli-2"};
  {
    SqliteJournalStore store(File(), JournalAccess::kWrite);
    JournalRecord start = full;
    start.ended.clear();
    start.outcome = Outcome::kUnfinished;
    start.reason.clear();
    store.Save(start);
    store.Save(full);  // the end of the same operation
    store.Save(full);  // sent twice: still one record
  }
  SqliteJournalStore reader(File(), JournalAccess::kList);
  const auto found = reader.Find({});
  ASSERT_EQ(found.size(), 1u);
  const JournalRecord& r = found[0];
  EXPECT_EQ(r.id, full.id);
  EXPECT_EQ(r.operation, full.operation);
  EXPECT_EQ(r.started, full.started);
  EXPECT_EQ(r.ended, full.ended);
  EXPECT_EQ(r.device, full.device);
  EXPECT_EQ(r.deviceById, full.deviceById);
  EXPECT_EQ(r.file, full.file);
  EXPECT_EQ(r.sha256, full.sha256);
  EXPECT_EQ(r.setType, full.setType);
  EXPECT_EQ(r.serial, full.serial);
  EXPECT_EQ(r.outcome, full.outcome);
  EXPECT_EQ(r.reason, full.reason);
  EXPECT_EQ(r.copy, full.copy);
  EXPECT_EQ(r.version, full.version);
  EXPECT_EQ(r.login, full.login);
  EXPECT_EQ(r.host, full.host);
}

TEST_F(SqliteJournalTest, FindsNewestFirstAndFilters) {
  {
    SqliteJournalStore store(File(), JournalAccess::kWrite);
    store.Save(Record("a", "2025-12-20T08:00:00Z", "123456", "/x/PROGDEF.PX3"));
    store.Save(Record("b", "2025-12-22T09:00:00Z", "654321", "/y/lot/Client.px3"));
    store.Save(Record("c", "2025-12-21T10:00:00Z", "123456"));
    JournalRecord read = Record("d", "2025-12-22T09:00:00Z");  // the same second as b, later
    read.copy = "/y/sauvegardes/20251222-100000.PX3";
    store.Save(read);
  }
  SqliteJournalStore store(File(), JournalAccess::kList);
  struct Case {
    JournalQuery query;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {{}, {"d", "b", "c", "a"}},
      {{.serial = "123456"}, {"c", "a"}},
      {{.serial = "000000"}, {}},
      {{.since = "2025-12-21T10:00:00Z"}, {"d", "b", "c"}},
      {{.serial = "123456", .since = "2025-12-21T00:00:00Z"}, {"c"}},
      {{.file = "progdef.px3"}, {"a"}},              // the name, any letter case
      {{.file = "CLIENT.PX3"}, {"b"}},
      {{.file = "20251222-100000.PX3"}, {"d"}},       // a copy's name
      {{.file = "lot/Client.px3"}, {"b"}},            // a path given: its name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(store.Find(c.query)), c.ids)
        << c.query.serial << " " << c.query.since << " " << c.query.file;
  }
}

TEST_F(SqliteJournalTest, MakesItsFolderAndFileWithTheUsersUmaskInWriteAheadMode) {
  for (const mode_t mask : {mode_t{002}, mode_t{077}}) {
    const std::filesystem::path file = scratch.path() / std::to_string(mask) / kJournalFileName;
    const mode_t previous = ::umask(mask);
    {
      SqliteJournalStore store(file, JournalAccess::kWrite);
      store.Save(Record("a", "2025-12-22T10:40:00Z"));
    }
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << mask;
    SqliteDatabase raw(file, {.readOnly = true});
    SqliteStatement mode = raw.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    EXPECT_EQ(raw.QueryInteger("PRAGMA user_version"), CurrentSchemaVersion());
  }
}

TEST_F(SqliteJournalTest, ListingNeverMakesAJournal) {
  EXPECT_THROW(SqliteJournalStore(File(), JournalAccess::kList), JournalError);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

// Files that are not px3's journal: each is refused with the file's name
// and the reason, and left byte for byte as it was.
TEST_F(SqliteJournalTest, AFileThatIsNotAJournalIsNamedAndNeverWritten) {
  std::filesystem::create_directories(File().parent_path());
  const auto foreignDatabase = [&] {
    SqliteDatabase db(File(), {.create = true});
    db.Execute("CREATE TABLE clients (nom TEXT); INSERT INTO clients VALUES ('Dupont');");
  };
  const auto newerJournal = [&] {
    { SqliteJournalStore store(File(), JournalAccess::kWrite); }
    SqliteDatabase db(File(), {.create = true});
    db.Execute("PRAGMA journal_mode = DELETE; PRAGMA user_version = 99");
  };
  const auto text = [&](std::string bytes) {
    return [this, bytes] { std::ofstream(File(), std::ios::binary) << bytes; };
  };
  std::string noise;
  for (int i = 0; i < 9000; ++i) noise += static_cast<char>((i * 131 + 17) % 251);
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a few bytes of text", text("pas une base\n"), "ce n'est pas un journal de px3"},
      {"9000 bytes of noise", text(noise), "ce n'est pas un journal de px3"},
      {"another program's database", foreignDatabase, "base de données d'un autre programme"},
      {"a journal of a newer px3", newerJournal, "version plus récente de px3"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(File());
    c.make();
    const std::string before = Bytes(File());
    for (JournalAccess access : {JournalAccess::kWrite, JournalAccess::kList}) {
      try {
        SqliteJournalStore store(File(), access);
        store.Save(Record("a", "2025-12-22T10:40:00Z"));
        ADD_FAILURE() << c.what << ": taken";
      } catch (const JournalError& e) {
        EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(Bytes(File()), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-wal")) << c.what;
  }
}

// A journal as the first px3 with a journal wrote it: its records had no
// id. Opening it for writing brings it up to date and keeps its records.
TEST_F(SqliteJournalTest, AnOlderJournalIsUpgradedWithItsRecords) {
  std::filesystem::create_directories(File().parent_path());
  {
    SqliteDatabase db(File(), {.create = true});
    db.Execute(SchemaSteps()[0]);
    db.Execute("PRAGMA user_version = 1;"
               "INSERT INTO records (operation, started, ended, serial, outcome) VALUES "
               "('program', '2025-01-10T08:00:00Z', '2025-01-10T08:01:00Z', '111111', 'succeeded'),"
               "('read', '2025-01-11T08:00:00Z', NULL, '222222', NULL);");
  }
  {
    SqliteJournalStore old(File(), JournalAccess::kList);  // read as it is
    EXPECT_EQ(old.schemaVersion(), 1);
    const auto records = old.Find({});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].serial, "222222");
    EXPECT_EQ(records[0].outcome, Outcome::kUnfinished);
  }
  SqliteJournalStore store(File(), JournalAccess::kWrite);
  EXPECT_EQ(store.schemaVersion(), CurrentSchemaVersion());
  store.Save(Record("new", "2025-12-22T10:40:00Z", "333333"));
  const auto records = store.Find({});
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].id, "new");
  EXPECT_EQ(records[2].serial, "111111");
  EXPECT_EQ(records[2].outcome, Outcome::kSucceeded);
  EXPECT_FALSE(records[1].id.empty());
  EXPECT_NE(records[1].id, records[2].id);
}

// Eight processes start together on a journal that does not exist yet and
// write fifty operations each (a start and an end apiece): none is lost.
TEST_F(SqliteJournalTest, EightProcessesAtOnceLoseNothing) {
  constexpr int kProcesses = 8;
  constexpr int kOperations = 50;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<std::unique_ptr<Child>> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(std::make_unique<Child>(
        [&, p]() -> std::string {
          try {
            SqliteJournalStore store(File(), JournalAccess::kWrite);
            for (int i = 0; i < kOperations; ++i) {
              JournalRecord r = Record(std::to_string(p) + "-" + std::to_string(i),
                                       "2025-12-22T10:40:00Z", std::to_string(100000 + p));
              store.Save(r);
              r.ended = "2025-12-22T10:41:00Z";
              r.outcome = Outcome::kSucceeded;
              store.Save(r);
            }
            return "ok";
          } catch (const JournalError& e) {
            return e.what();
          }
        },
        testing::ChildOptions{.startFd = start[0], .startWriteFd = start[1]}));
  }
  ::close(start[0]);
  ::close(start[1]);  // all start
  for (auto& child : children) EXPECT_EQ(child->Wait(), "ok");
  SqliteJournalStore store(File(), JournalAccess::kList);
  const auto records = store.Find({});
  std::set<std::string> ids;
  for (const JournalRecord& r : records) {
    ids.insert(r.id);
    EXPECT_EQ(r.outcome, Outcome::kSucceeded) << r.id;
  }
  EXPECT_EQ(records.size(), std::size_t{kProcesses * kOperations});
  EXPECT_EQ(ids.size(), std::size_t{kProcesses * kOperations});
}

// A folder the user may not write, and a file-size limit that a journal
// reaches at once (a full disk): the failure names the file and says why.
TEST_F(SqliteJournalTest, AFolderThatCannotBeWrittenOrAFullDiskIsNamed) {
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
  const std::filesystem::path locked = scratch.path() / "verrouille";
  std::filesystem::create_directories(locked / "avec");
  {
    SqliteJournalStore made(locked / "avec" / kJournalFileName, JournalAccess::kWrite);
  }
  std::filesystem::permissions(locked / "avec" / kJournalFileName, std::filesystem::perms::all);
  std::filesystem::remove(locked / "avec" / (std::string(kJournalFileName) + "-wal"));
  std::filesystem::remove(locked / "avec" / (std::string(kJournalFileName) + "-shm"));
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
  std::filesystem::permissions(locked / "avec", readOnly);
  std::filesystem::permissions(locked, readOnly);
  struct Case {
    std::filesystem::path file;
    testing::ChildOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {locked / "sauvegardes" / kJournalFileName, {.unprivileged = true}, "permission refusée"},
      {locked / kJournalFileName, {.unprivileged = true}, "permission refusée"},
      {locked / "avec" / kJournalFileName, {.unprivileged = true}, "dossier en lecture seule"},
      {scratch.path() / "plein" / kJournalFileName, {.fileSizeLimit = 2048}, "écriture impossible"},
  };
  for (const Case& c : cases) {
    Child child(
        [&]() -> std::string {
          try {
            SqliteJournalStore store(c.file, JournalAccess::kWrite);
            store.Save(Record("a", "2025-12-22T10:40:00Z"));
            return "written";
          } catch (const JournalError& e) {
            return e.what();
          }
        },
        c.options);
    const auto said = child.Wait();
    if (!said) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(said->rfind(c.file.string() + " : ", 0), 0u) << *said;
    EXPECT_NE(said->find(c.reason), std::string::npos) << *said;
  }
  for (const auto& folder : {locked, locked / "avec"})
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace px3::journal

#include "journal/sqlite_journal.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "journal/sqlite_database.h"
#include "platform/text/error_text.h"

namespace px3::journal {
namespace {

// Marks the file as px3's journal ("PX3" and a 1), so that another
// program's database is told apart from a journal.
constexpr std::int64_t kApplicationId = 0x50583301;

constexpr std::array<std::string_view, 2> kSteps = {
    // 1: the records.
    "PRAGMA application_id = 1347957505;"
    "CREATE TABLE records ("
    "  operation TEXT NOT NULL,"
    "  started TEXT NOT NULL,"
    "  ended TEXT,"
    "  device TEXT,"
    "  device_by_id TEXT,"
    "  file TEXT,"
    "  sha256 TEXT,"
    "  set_type TEXT,"
    "  serial TEXT,"
    "  outcome TEXT,"
    "  reason TEXT,"
    "  copy TEXT,"
    "  version TEXT,"
    "  login TEXT,"
    "  host TEXT);",
    // 2: an id for each record, unique across benches, so a record sent
    // twice to a shared journal is kept once; the records already there get
    // theirs now. Indexes for the usual searches.
    "ALTER TABLE records ADD COLUMN uid TEXT;"
    "UPDATE records SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL;"
    "CREATE UNIQUE INDEX records_uid ON records(uid);"
    "CREATE INDEX records_serial ON records(serial);"
    "CREATE INDEX records_started ON records(started);",
};
static_assert(kApplicationId == 1347957505);

constexpr std::string_view kColumns =
    "operation, started, ended, device, device_by_id, file, sha256, set_type, serial, outcome, "
    "reason, copy, version, login, host";

std::string Describe(const SqliteError& error) {
  switch (error.code()) {
    case SQLITE_NOTADB:
      return "ce n'est pas un journal de px3 (fichier endommagé ou d'un autre programme)";
    case SQLITE_CORRUPT:
      return "fichier endommagé";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "occupé par un autre programme";
    case SQLITE_READONLY:
      // The journal's -wal and -shm files go beside it.
      if (error.extendedCode() == SQLITE_READONLY_DIRECTORY ||
          error.extendedCode() == SQLITE_READONLY_CANTINIT)
        return "dossier en lecture seule";
      return error.systemError() ? SystemErrorText(error.systemError()) : "en lecture seule";
    case SQLITE_FULL:
      return SystemErrorText(ENOSPC);
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SystemErrorText(EACCES);
    case SQLITE_CANTOPEN:
      return error.systemError() ? SystemErrorText(error.systemError()) : "ouverture impossible";
    case SQLITE_IOERR:
      if (error.systemError()) return SystemErrorText(error.systemError());
      switch (error.extendedCode()) {
        case SQLITE_IOERR_WRITE:
        case SQLITE_IOERR_FSYNC:
        case SQLITE_IOERR_TRUNCATE:
          return "écriture impossible (support plein, ou taille de fichier limitée)";
        default:
          return SystemErrorText(EIO);
      }
    default:
      return error.what();
  }
}

// A transaction that is rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(SqliteDatabase& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Execute("COMMIT");
    committed_ = true;
  }

 private:
  SqliteDatabase& db_;
  bool committed_ = false;
};

// Makes the file when it is missing, with the user's umask (SQLite would
// give it 0644 whatever the umask, keeping a workshop's group out of a
// shared journal). An existing file, whatever it holds, is left as it is.
void CreateIfMissing(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) throw std::system_error(error);
  if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
    std::fclose(file);
    return;
  }
  if (errno != EEXIST) throw std::system_error(errno, std::generic_category());
}

enum class Identity { kJournal, kEmpty, kForeign };

struct Found {
  Identity identity;
  int version;
};

// One statement, so one snapshot: another px3 making the journal at the
// same moment is seen before or after, never half-way.
Found Identify(SqliteDatabase& db) {
  SqliteStatement query = db.Prepare(
      "SELECT (SELECT application_id FROM pragma_application_id()),"
      " (SELECT user_version FROM pragma_user_version()),"
      " (SELECT count(*) FROM sqlite_master)");
  query.Step();
  const std::int64_t id = query.Integer(0);
  const std::int64_t version = query.Integer(1);
  if (id == kApplicationId) return {Identity::kJournal, static_cast<int>(version)};
  if (id == 0 && version == 0 && query.Integer(2) == 0) return {Identity::kEmpty, 0};
  return {Identity::kForeign, 0};
}

// Puts the journal in write-ahead mode, which the file keeps once set, so
// readers and a writer do not hold each other up. The switch needs the file
// to itself: when another px3 has it open at that moment, the journal goes
// on in the mode it has (every write still waits its turn) and a later
// opening switches it.
void UseWriteAheadLog(SqliteDatabase& db) {
  {
    SqliteStatement mode = db.Prepare("PRAGMA journal_mode");
    if (mode.Step() && mode.Text(0) == "wal") return;
  }
  try {
    db.Execute("PRAGMA journal_mode = WAL");
  } catch (const SqliteError& error) {
    if (error.code() != SQLITE_BUSY) throw;
  }
}

JournalRecord RecordOf(const SqliteStatement& row) {
  JournalRecord r;
  int c = 0;
  r.operation = OperationFromCode(row.Text(c++)).value_or(Operation::kRead);
  r.started = row.Text(c++);
  r.ended = row.Text(c++);
  r.device = row.Text(c++);
  r.deviceById = row.Text(c++);
  r.file = row.Text(c++);
  r.sha256 = row.Text(c++);
  r.setType = row.Text(c++);
  r.serial = row.Text(c++);
  r.outcome = OutcomeFromCode(row.Text(c++));
  r.reason = row.Text(c++);
  r.copy = row.Text(c++);
  r.version = row.Text(c++);
  r.login = row.Text(c++);
  r.host = row.Text(c++);
  r.id = row.Text(c++);
  return r;
}

}  // namespace

std::span<const std::string_view> SchemaSteps() { return kSteps; }
int CurrentSchemaVersion() { return static_cast<int>(kSteps.size()); }

template <typename Work>
auto SqliteJournalStore::Guarded(Work&& work) {
  try {
    return work();
  } catch (const SqliteError& error) {
    throw JournalError(path_.string(), Describe(error));
  } catch (const std::system_error& error) {
    throw JournalError(path_.string(), SystemErrorText(error.code().value()));
  }
}

SqliteJournalStore::SqliteJournalStore(const std::filesystem::path& path, JournalAccess access)
    : path_(path) {
  Guarded([&] {
    if (access == JournalAccess::kWrite) CreateIfMissing(path_);
    db_ = std::make_unique<SqliteDatabase>(
        path_, SqliteOpenOptions{.readOnly = access == JournalAccess::kList});
    Found found = Identify(*db_);
    if (found.identity == Identity::kForeign)
      throw JournalError(path_.string(), "base de données d'un autre programme");
    if (found.version > CurrentSchemaVersion())
      throw JournalError(path_.string(), "journal d'une version plus récente de px3");
    version_ = found.version;
    if (access == JournalAccess::kList) return;
    UseWriteAheadLog(*db_);
    db_->Execute("PRAGMA synchronous = FULL");
    if (version_ == CurrentSchemaVersion()) return;
    // Another px3 may be upgrading the same file: the version is read
    // again under the write lock.
    Transaction transaction(*db_);
    found = Identify(*db_);
    if (found.identity == Identity::kForeign)
      throw JournalError(path_.string(), "base de données d'un autre programme");
    for (int step = found.version; step < CurrentSchemaVersion(); ++step)
      db_->Execute(kSteps[static_cast<std::size_t>(step)]);
    db_->Execute("PRAGMA user_version = " + std::to_string(CurrentSchemaVersion()));
    transaction.Commit();
    version_ = CurrentSchemaVersion();
    UseWriteAheadLog(*db_);
  });
}

SqliteJournalStore::~SqliteJournalStore() = default;

void SqliteJournalStore::Save(const JournalRecord& record) {
  Guarded([&] {
    if (version_ != CurrentSchemaVersion())
      throw JournalError(path_.string(), "journal ouvert en lecture seule");
    SqliteStatement insert = db_->Prepare(
        "INSERT INTO records (" + std::string(kColumns) +
        ", uid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16) "
        "ON CONFLICT (uid) DO UPDATE SET operation = ?1, started = ?2, ended = ?3, device = ?4, "
        "device_by_id = ?5, file = ?6, sha256 = ?7, set_type = ?8, serial = ?9, outcome = ?10, "
        "reason = ?11, copy = ?12, version = ?13, login = ?14, host = ?15");
    int i = 1;
    insert.Bind(i++, OperationCode(record.operation));
    insert.Bind(i++, std::string_view(record.started));
    insert.BindOrNull(i++, record.ended);
    insert.BindOrNull(i++, record.device);
    insert.BindOrNull(i++, record.deviceById);
    insert.BindOrNull(i++, record.file);
    insert.BindOrNull(i++, record.sha256);
    insert.BindOrNull(i++, record.setType);
    insert.BindOrNull(i++, record.serial);
    insert.BindOrNull(i++, OutcomeCode(record.outcome));
    insert.BindOrNull(i++, record.reason);
    insert.BindOrNull(i++, record.copy);
    insert.BindOrNull(i++, record.version);
    insert.BindOrNull(i++, record.login);
    insert.BindOrNull(i++, record.host);
    insert.Bind(i++, std::string_view(record.id));
    insert.Step();
  });
}

std::vector<JournalRecord> SqliteJournalStore::Find(const JournalQuery& query) {
  return Guarded([&] {
    std::vector<JournalRecord> found;
    if (version_ == 0) return found;  // an empty file: no records yet
    // A journal of an older px3 read as it is: records before ids had none.
    const std::string id = version_ >= 2 ? "uid" : "''";
    SqliteStatement select = db_->Prepare(
        "SELECT " + std::string(kColumns) + ", " + id +
        " FROM records WHERE (?1 = '' OR serial = ?1) AND (?2 = '' OR started >= ?2) "
        "ORDER BY started DESC, rowid DESC");
    select.Bind(1, std::string_view(query.serial));
    select.Bind(2, std::string_view(query.since));
    const std::string file = FileNameKey(query.file);
    while (select.Step()) {
      JournalRecord record = RecordOf(select);
      if (!file.empty() && FileNameKey(record.file) != file && FileNameKey(record.copy) != file) continue;
      found.push_back(std::move(record));
    }
    return found;
  });
}

}  // namespace px3::journal

#include "journal/sqlite_journal.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

#include "journal/deferred_records.h"
#include "journal/query_conditions.h"
#include "journal/sqlite_database.h"
#include "platform/process/process_identity.h"
#include "platform/text/error_text.h"

namespace px3::journal {
namespace {

// Marks the file as px3's journal ("PX3" and a 1), so that another
// program's database is told apart from a journal.
constexpr std::int64_t kApplicationId = 0x50583301;

constexpr std::array<std::string_view, 3> kSteps = {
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
    // 3: the bench and the lot of each record, and the run of px3 holding
    // it while it runs; the names of its file and copy as the file filter
    // compares them (the last part, ASCII lower case). The records already
    // there were written on their host's bench. Each filter has its index,
    // in the order the listing reads: newest first.
    "ALTER TABLE records ADD COLUMN bench TEXT;"
    "ALTER TABLE records ADD COLUMN lot TEXT;"
    "ALTER TABLE records ADD COLUMN holder TEXT;"
    "ALTER TABLE records ADD COLUMN file_name TEXT;"
    "ALTER TABLE records ADD COLUMN copy_name TEXT;"
    "UPDATE records SET bench = host,"
    "  file_name = lower(replace(file, rtrim(file, replace(file, '/', '')), '')),"
    "  copy_name = lower(replace(copy, rtrim(copy, replace(copy, '/', '')), ''));"
    "DROP INDEX records_serial;"
    "CREATE INDEX records_serial ON records(serial, started);"
    "CREATE INDEX records_bench ON records(bench, started);"
    "CREATE INDEX records_lot ON records(lot, started);"
    "CREATE INDEX records_operation ON records(operation, started);"
    "CREATE INDEX records_outcome ON records(coalesce(outcome, 'interrupted'), started);"
    "CREATE INDEX records_file_name ON records(file_name, started);"
    "CREATE INDEX records_copy_name ON records(copy_name, started);",
};
static_assert(kApplicationId == 1347957505);

// The columns written, in the order of the values ?1, ?2, ...
constexpr std::array<std::string_view, 21> kWritten = {
    "operation", "started", "ended",  "device", "device_by_id", "file",  "sha256",
    "set_type",  "serial",  "outcome", "reason", "copy",        "version", "login",
    "host",      "uid",     "bench",  "lot",    "holder",       "file_name", "copy_name"};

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

// The columns read, in the order RecordOf takes them; what a journal of an
// older schema has in their place.
std::string SelectedColumns(int version) {
  std::string columns =
      "operation, started, ended, device, device_by_id, file, sha256, set_type, serial, outcome, "
      "reason, copy, version, login, host, ";
  columns += version >= 2 ? "uid, " : "'', ";
  columns += version >= 3 ? "bench, lot, holder" : "host, NULL, NULL";
  return columns + ", rowid AS k";
}

// The row read into `r`, whose texts keep their room from one row to the
// next.
void ReadRecord(const SqliteStatement& row, JournalRecord& r) {
  int c = 0;
  r.operation = OperationFromCode(row.View(c++)).value_or(Operation::kRead);
  row.Text(c++, r.started);
  row.Text(c++, r.ended);
  row.Text(c++, r.device);
  row.Text(c++, r.deviceById);
  row.Text(c++, r.file);
  row.Text(c++, r.sha256);
  row.Text(c++, r.setType);
  row.Text(c++, r.serial);
  r.outcome = OutcomeFromCode(row.View(c++));
  row.Text(c++, r.reason);
  row.Text(c++, r.copy);
  row.Text(c++, r.version);
  row.Text(c++, r.login);
  row.Text(c++, r.host);
  row.Text(c++, r.id);
  row.Text(c++, r.bench);
  row.Text(c++, r.lot);
  row.Text(c++, r.holder);
}

// A query's statement: its conditions (query_conditions.h) and, for a
// file, its two names each searched by its index, the two merged in
// order, a record matching both given once.
struct Select {
  std::string sql = {};
  QueryConditions conditions = {};
};

Select SelectFor(const JournalQuery& query, int version) {
  Select select{.conditions = ConditionsOf(query, '?', version >= 3)};
  const QueryConditions& q = select.conditions;
  const std::string from = "SELECT " + SelectedColumns(version) + " FROM records";
  const std::string order = " ORDER BY started DESC, k DESC";
  if (q.fileName.empty()) {
    select.sql = from + WhereClause(q.conditions) + order;
    return select;
  }
  const auto arm = [&](const std::string& column) {
    std::vector<std::string> conditions = q.conditions;
    conditions.insert(conditions.begin(), column + " = " + q.fileName);
    return from + WhereClause(conditions);
  };
  select.sql = arm("file_name") + " UNION " + arm("copy_name") + order;
  return select;
}

// Whether a record read passes the conditions the statement left: an
// unfinished record whose holder still runs reads "en cours".
bool Keep(JournalRecord& record, const Select& select) {
  if (record.outcome == Outcome::kUnfinished && record.ended.empty() && !record.holder.empty() &&
      StateOfProcess(record.holder) == ProcessState::kRunning)
    record.outcome = Outcome::kRunning;
  return PassesTheRest(record, select.conditions);
}

SqliteStatement Prepared(SqliteDatabase& db, const std::string& sql,
                         const std::vector<std::string>& values) {
  SqliteStatement statement = db.Prepare(sql);
  for (std::size_t i = 0; i < values.size(); ++i)
    statement.Bind(static_cast<int>(i + 1), std::string_view(values[i]));
  return statement;
}

bool IsBusy(const SqliteError& error) {
  return error.code() == SQLITE_BUSY || error.code() == SQLITE_LOCKED;
}

// A FIFO or a device in the journal's place would hold px3 up (reading a
// FIFO waits for a writer) or feed it without end: refused before SQLite
// opens anything.
void RefuseWhatIsNotAFile(const std::filesystem::path& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string name = path.string() + suffix;
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw JournalError(name, "ce n'est pas un fichier ordinaire");
  }
}

// A read-only opening that SQLite could not start: it wants a -shm file
// beside the journal, which a folder this user may not write cannot get.
bool WantsSharedMemory(const SqliteError& error) {
  return error.code() == SQLITE_READONLY || error.code() == SQLITE_CANTOPEN;
}

// Whether the write-ahead log beside the journal holds records not yet in
// the journal itself, which a reading without it would miss.
bool LogHoldsRecords(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path.string() + "-wal", error);
  return !error && size > 0;
}

}  // namespace

std::span<const std::string_view> SchemaSteps() { return kSteps; }
int CurrentSchemaVersion() { return static_cast<int>(kSteps.size()); }

template <typename Work>
auto SqliteJournalStore::Guarded(Work&& work) {
  try {
    return work();
  } catch (const SqliteError& error) {
    throw JournalError(path_.string(), Describe(error), IsBusy(error));
  } catch (const std::system_error& error) {
    throw JournalError(path_.string(), SystemErrorText(error.code().value()));
  }
}

SqliteJournalStore::SqliteJournalStore(const std::filesystem::path& path, JournalAccess access,
                                       SqliteJournalOptions options)
    : path_(path) {
  RefuseWhatIsNotAFile(path_);
  Guarded([&] { Open(access, options); });
}

void SqliteJournalStore::Open(JournalAccess access, const SqliteJournalOptions& options) {
  const bool list = access == JournalAccess::kList;
  if (!list) CreateIfMissing(path_);
  const auto open = [&](bool immutable) {
    db_ = std::make_unique<SqliteDatabase>(path_, SqliteOpenOptions{.readOnly = list,
                                                                    .immutable = immutable,
                                                                    .busyTimeoutMs =
                                                                        options.busyTimeoutMs});
    return Identify(*db_);
  };
  Found found{};
  try {
    found = open(false);
  } catch (const SqliteError& error) {
    // A journal in a folder this user may not write is read as it is,
    // unless its log holds records the file has not.
    if (!list || !WantsSharedMemory(error) || LogHoldsRecords(path_)) throw;
    db_.reset();
    found = open(true);
  }
  if (found.identity == Identity::kForeign)
    throw JournalError(path_.string(), "base de données d'un autre programme");
  if (found.version > CurrentSchemaVersion())
    throw JournalError(path_.string(), "journal d'une version plus récente de px3");
  version_ = found.version;
  if (list) return;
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
}

SqliteJournalStore::~SqliteJournalStore() = default;

void SqliteJournalStore::Save(const JournalRecord& record) {
  Guarded([&] {
    if (version_ != CurrentSchemaVersion())
      throw JournalError(path_.string(), "journal ouvert en lecture seule");
    // The records that waited for the journal first: the one saved now may
    // be a later state of one of them.
    DeferredRecords(path_).WriteEach([this](const JournalRecord& waiting) { Write(waiting); });
    Write(record);
  });
}

void SqliteJournalStore::Write(const JournalRecord& record) {
  {
    std::string columns;
    std::string values;
    std::string updates;
    for (std::size_t i = 0; i < kWritten.size(); ++i) {
      const std::string column(kWritten[i]);
      const std::string value = "?" + std::to_string(i + 1);
      columns += (i ? ", " : "") + column;
      values += (i ? ", " : "") + value;
      if (column != "uid") updates += (updates.empty() ? "" : ", ") + column + " = " + value;
    }
    // A late copy of a record's start never replaces its end.
    SqliteStatement insert = db_->Prepare(
        "INSERT INTO records (" + columns + ") VALUES (" + values +
        ") ON CONFLICT (uid) DO UPDATE SET " + updates +
        " WHERE excluded.ended IS NOT NULL OR records.ended IS NULL");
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
    insert.BindOrNull(i++, record.bench);
    insert.BindOrNull(i++, record.lot);
    insert.BindOrNull(i++, record.holder);
    insert.BindOrNull(i++, FileNameKey(record.file));
    insert.BindOrNull(i++, FileNameKey(record.copy));
    insert.Step();
  }
}

void SqliteJournalStore::Each(const JournalQuery& query, const RecordVisitor& visit) {
  Guarded([&] {
    if (version_ == 0) return;  // an empty file: no records yet
    const Select select = SelectFor(query, version_);
    SqliteStatement rows = Prepared(*db_, select.sql, select.conditions.values);
    JournalRecord record;
    while (rows.Step()) {
      ReadRecord(rows, record);
      if (Keep(record, select) && !visit(record)) return;
    }
  });
}

std::string SqliteJournalStore::Plan(const JournalQuery& query) {
  return Guarded([&] {
    const Select select = SelectFor(query, version_);
    SqliteStatement rows =
        Prepared(*db_, "EXPLAIN QUERY PLAN " + select.sql, select.conditions.values);
    std::string plan;
    while (rows.Step()) plan += rows.Text(3) + "\n";
    return plan;
  });
}

}  // namespace px3::journal

#include "journal/pg_journal.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "journal/pg_connection.h"
#include "journal/query_conditions.h"
#include "journal/pg_library.h"

namespace px3::journal {
namespace {

constexpr std::array<std::string_view, kJournalServerSchemaVersion> kSteps = {
    // 1: the records, one per id.
    "CREATE TABLE px3_records ("
    "  uid TEXT PRIMARY KEY,"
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
    // 2: indexes for the usual searches, and when each record reached the
    // server (a record sent later by journal sync is told apart).
    "ALTER TABLE px3_records ADD COLUMN received TIMESTAMPTZ NOT NULL DEFAULT now();"
    "CREATE INDEX px3_records_serial ON px3_records(serial);"
    "CREATE INDEX px3_records_started ON px3_records(started);",
};

// Taken while the schema is made or upgraded, so that two px3 doing it at
// once do it one after the other ("PX3J").
constexpr std::string_view kSchemaLock = "SELECT pg_advisory_xact_lock(1347957322)";

// The records' own columns, a version of their own (px3_journal_schema) so
// that the tables of other subsystems on the server (px3_schema's steps)
// and these grow apart; an older px3, which knows only px3_schema, goes on
// writing its records, leaving these columns empty.
constexpr std::array<std::string_view, 1> kRecordSteps = {
    // 1: the bench and the lot of each record, and who holds it while it
    // runs: the run of px3, and the server's session it writes through
    // (gone when that px3 is); the names of its file and copy as the file
    // filter compares them, made by the server. The records already there
    // were written on their host's bench. Each filter has its index, in the
    // listing's order.
    "ALTER TABLE px3_records ADD COLUMN bench TEXT, ADD COLUMN lot TEXT COLLATE \"C\","
    "  ADD COLUMN holder TEXT,"
    "  ADD COLUMN session_pid INTEGER, ADD COLUMN session_start TIMESTAMPTZ,"
    "  ADD COLUMN file_name TEXT GENERATED ALWAYS AS (translate(regexp_replace(file, '^.*/', ''),"
    "    'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')) STORED,"
    "  ADD COLUMN copy_name TEXT GENERATED ALWAYS AS (translate(regexp_replace(copy, '^.*/', ''),"
    "    'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')) STORED;"
    "UPDATE px3_records SET bench = host;"
    "DROP INDEX IF EXISTS px3_records_serial;"
    "CREATE INDEX px3_records_serial ON px3_records(serial, started);"
    "CREATE INDEX px3_records_bench ON px3_records(bench, started);"
    "CREATE INDEX px3_records_lot ON px3_records(lot, started);"
    "CREATE INDEX px3_records_operation ON px3_records(operation, started);"
    "CREATE INDEX px3_records_outcome ON px3_records((coalesce(outcome, 'interrupted')), started);"
    "CREATE INDEX px3_records_file_name ON px3_records(file_name, started);"
    "CREATE INDEX px3_records_copy_name ON px3_records(copy_name, started);",
};

// The version kept in `table` (px3_schema, px3_journal_schema): 0 when
// the database has no such table. Read from the catalogue's table, not its
// cache, so that a schema made by another px3 while this one waited for
// the lock is seen.
int VersionIn(PgConnection& db, const std::string& table) {
  PgResult exists = db.Execute(
      "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_tables WHERE tablename = $1 "
      "AND schemaname = current_schema())",
      {table});
  if (exists.Text(0, 0) != "t") return 0;
  PgResult version = db.Execute("SELECT max(version) FROM " + table);
  return version.IsNull(0, 0) ? 0 : std::stoi(version.Text(0, 0));
}

int RecordsVersion(PgConnection& db) { return VersionIn(db, "px3_journal_schema"); }

// Brings the records' columns up to date (for writing) and says their
// version. Another px3 may do it at once: under the schema's lock, read
// again.
int UpgradeRecords(PgConnection& db, JournalAccess access, const std::string& where) {
  int version = RecordsVersion(db);
  const int current = static_cast<int>(kRecordSteps.size());
  if (version > current) throw JournalError(where, "journal d'une version plus récente de px3");
  if (access == JournalAccess::kList || version == current) return version;
  PgTransaction transaction(db);
  db.Run(std::string(kSchemaLock));
  version = RecordsVersion(db);
  if (version == 0) db.Run("CREATE TABLE px3_journal_schema (version INTEGER NOT NULL)");
  for (int step = version; step < current; ++step)
    db.Run(std::string(kRecordSteps[static_cast<std::size_t>(step)]));
  db.Run("DELETE FROM px3_journal_schema");
  db.Execute("INSERT INTO px3_journal_schema (version) VALUES ($1)", {std::to_string(current)});
  transaction.Commit();
  return current;
}

constexpr std::string_view kColumns =
    "uid, operation, started, ended, device, device_by_id, file, sha256, set_type, serial, "
    "outcome, reason, copy, version, login, host";

bool Contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

PgValue OrNull(const std::string& value) {
  return value.empty() ? PgValue() : PgValue(value);
}

// The version of px3's schema in the database: 0 when it has none.
int SchemaVersion(PgConnection& db) { return VersionIn(db, "px3_schema"); }

}  // namespace

ServerSteps ServerSchemaSteps() { return kSteps; }
int CurrentServerSchemaVersion() { return kJournalServerSchemaVersion; }

std::string ServerFailureText(const std::string& message) {
  struct Said {
    std::vector<std::string_view> parts;  // any of them in libpq's message
    std::string_view text;
  };
  // In this order: the first that matches says it.
  static const std::vector<Said> kSaid = {
      {{"password authentication failed"}, "mot de passe refusé par le serveur (voir ~/.pgpass)"},
      {{"no password supplied", "fe_sendauth"},
       "mot de passe demandé par le serveur, absent de ~/.pgpass"},
      {{"Peer authentication failed", "Ident authentication failed"},
       "utilisateur du système refusé par le serveur (authentification peer ou ident)"},
      {{"no pg_hba.conf entry"},
       "connexion refusée par la configuration du serveur (pg_hba.conf)"},
      {{"could not translate host name", "Name or service not known"},
       "serveur inconnu (nom d'hôte introuvable)"},
      {{"timeout expired", "Connection timed out"}, "le serveur ne répond pas"},
      {{"too many clients", "too many connections", "remaining connection slots"},
       "le serveur refuse : trop de connexions ouvertes"},
      {{"the database system is starting up", "the database system is in recovery mode",
        "the database system is not yet accepting connections"},
       "le serveur démarre : réessayez dans un instant"},
      {{"the database system is shutting down"}, "le serveur s'arrête"},
      {{"Connection refused", "No such file or directory", "server closed the connection",
        "terminating connection", "no connection to the server", "could not connect",
        "Network is unreachable", "No route to host", "connection to server was lost",
        "could not receive data from server", "could not send data to server",
        "SSL SYSCALL error"},
       "serveur injoignable"},
      {{"server does not support SSL"},
       "le serveur n'accepte pas de connexion chiffrée (sslmode)"},
      {{"certificate"}, "certificat refusé (connexion chiffrée)"},
      {{"unrecognized configuration parameter"},
       "paramètre de configuration inconnu du serveur (options de la chaîne de connexion)"},
      {{"canceling statement due to statement timeout"},
       "le serveur a mis trop de temps à répondre"},
      {{"out of memory"}, "mémoire insuffisante"},
      {{"invalid connection option", "invalid URI", "missing \"=\"", "invalid integer value",
        "invalid value for parameter", "unterminated quoted string", "invalid percent-encoded",
        "key/value separator", "invalid sslmode value", "invalid port number"},
       "chaîne de connexion incorrecte"},
  };
  for (const Said& said : kSaid)
    for (std::string_view part : said.parts)
      if (Contains(message, part)) return std::string(said.text);
  // Database, role, rights: the object named in between.
  if (Contains(message, "database") && Contains(message, "does not exist"))
    return "base de données inconnue du serveur";
  if (Contains(message, "role") && Contains(message, "does not exist"))
    return "utilisateur inconnu du serveur";
  if (Contains(message, "permission denied")) return "droits insuffisants sur la base de données";
  // Anything else in libpq's own words, on one line, after a French one.
  std::string line = message.substr(0, message.find('\n'));
  for (std::string_view severity : {"FATAL:  ", "ERROR:  "})
    if (const std::size_t at = line.find(severity); at != std::string::npos)
      line = line.substr(at + severity.size());
  return "refus du serveur : " + line;
}

template <typename Work>
auto PgJournalStore::Guarded(Work&& work) {
  return GuardedOn(where_, std::forward<Work>(work));
}

ServerConnection ConnectToServer(const std::string& conninfo, JournalAccess access,
                                 ServerSteps later) {
  ServerConnection server{.where = MaskedConnection(conninfo)};
  const std::string& where = server.where;
  if (!IsConnectionString(conninfo))
    throw JournalError(where,
                       "chaîne de connexion incorrecte (postgresql://... ou host=... dbname=...)");
  if (const std::string& problem = PostgresLibraryProblem(); !problem.empty())
    throw JournalError(where, problem);
  if (HoldsPassword(conninfo))
    throw JournalError(where,
                       "mot de passe refusé dans la chaîne de connexion : mettez-le dans "
                       "~/.pgpass (ou PGPASSFILE)");
  // The journal's steps, then those given.
  const int wanted = CurrentServerSchemaVersion() + static_cast<int>(later.size());
  const auto step = [&](int k) {
    return k < CurrentServerSchemaVersion()
               ? kSteps[static_cast<std::size_t>(k)]
               : later[static_cast<std::size_t>(k - CurrentServerSchemaVersion())];
  };
  GuardedOn(where, [&] {
    server.db = std::make_unique<PgConnection>(conninfo);
    PgConnection& db = *server.db;
    server.version = SchemaVersion(db);
    if (server.version > std::max(wanted, kNewestServerSchemaVersion))
      throw JournalError(where, "journal d'une version plus récente de px3");
    if (access == JournalAccess::kList || server.version >= wanted) return;
    PgTransaction transaction(db);
    db.Run(std::string(kSchemaLock));
    // Another px3 may have done it while this one waited for the lock.
    const int found = SchemaVersion(db);
    if (found == 0) db.Run("CREATE TABLE px3_schema (version INTEGER NOT NULL)");
    for (int k = found; k < wanted; ++k) db.Run(std::string(step(k)));
    if (found < wanted) {
      db.Run("DELETE FROM px3_schema");
      db.Execute("INSERT INTO px3_schema (version) VALUES ($1)", {std::to_string(wanted)});
    }
    transaction.Commit();
    server.version = std::max(found, wanted);
  });
  GuardedOn(where, [&] {
    server.recordsVersion = server.version == 0 ? 0 : UpgradeRecords(*server.db, access, where);
  });
  return server;
}

PgJournalStore::PgJournalStore(const std::string& conninfo, JournalAccess access,
                               ServerSteps later) {
  ServerConnection server = ConnectToServer(conninfo, access, later);
  where_ = std::move(server.where);
  db_ = std::move(server.db);
  version_ = server.version;
  recordsVersion_ = server.recordsVersion;
}

PgJournalStore::~PgJournalStore() = default;

void PgJournalStore::Upsert(const JournalRecord& record, bool onlyCompleting,
                            long long* changed) {
  // An older schema, listed as it is, has not the columns written here.
  if (version_ < CurrentServerSchemaVersion() ||
      recordsVersion_ < static_cast<int>(kRecordSteps.size()))
    throw JournalError(where_, "journal ouvert en lecture seule");
  // A record sent again replaces the one kept, but a completed record is
  // never replaced by one without its end; journal sync only completes a
  // record the server has without its end. The session the record is
  // written through says, while it lasts, that its px3 runs: none for a
  // record sent later by journal sync.
  const std::string session =
      onlyCompleting ? "NULL, NULL"
                     : "pg_backend_pid(), (SELECT backend_start FROM pg_stat_activity "
                       "WHERE pid = pg_backend_pid())";
  const std::string sql =
      "INSERT INTO px3_records (" + std::string(kColumns) +
      ", bench, lot, holder, session_pid, session_start) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
      "$9, $10, $11, $12, $13, $14, $15, $16, $17, $18, $19, " + session + ") "
      "ON CONFLICT (uid) DO UPDATE SET operation = EXCLUDED.operation, started = "
      "EXCLUDED.started, ended = EXCLUDED.ended, device = EXCLUDED.device, device_by_id = "
      "EXCLUDED.device_by_id, file = EXCLUDED.file, sha256 = EXCLUDED.sha256, set_type = "
      "EXCLUDED.set_type, serial = EXCLUDED.serial, outcome = EXCLUDED.outcome, reason = "
      "EXCLUDED.reason, copy = EXCLUDED.copy, version = EXCLUDED.version, login = "
      "EXCLUDED.login, host = EXCLUDED.host, bench = EXCLUDED.bench, lot = EXCLUDED.lot, "
      "holder = EXCLUDED.holder, session_pid = EXCLUDED.session_pid, session_start = "
      "EXCLUDED.session_start" +
      std::string(onlyCompleting
                      ? " WHERE px3_records.ended IS NULL AND EXCLUDED.ended IS NOT NULL"
                      : " WHERE EXCLUDED.ended IS NOT NULL OR px3_records.ended IS NULL");
  const std::vector<PgValue> values = {record.id,
                                       std::string(OperationCode(record.operation)),
                                       record.started,
                                       OrNull(record.ended),
                                       OrNull(record.device),
                                       OrNull(record.deviceById),
                                       OrNull(record.file),
                                       OrNull(record.sha256),
                                       OrNull(record.setType),
                                       OrNull(record.serial),
                                       OrNull(std::string(OutcomeCode(record.outcome))),
                                       OrNull(record.reason),
                                       OrNull(record.copy),
                                       OrNull(record.version),
                                       OrNull(record.login),
                                       OrNull(record.host),
                                       OrNull(record.bench),
                                       OrNull(record.lot),
                                       OrNull(record.holder)};
  PgResult result = [&] {
    try {
      return db_->Execute(sql, values);
    } catch (const PgError& error) {
      // The server was restarted since px3 connected: once more on a new
      // connection (the statement is the same whether it ran or not). Not
      // within a transaction, which the lost connection took with it.
      if (!error.connectionLost() || onlyCompleting) throw;
      db_->Reset();
      return db_->Execute(sql, values);
    }
  }();
  if (changed) *changed += result.Changed();
}

void PgJournalStore::Save(const JournalRecord& record) {
  Guarded([&] { Upsert(record, false, nullptr); });
}

long long PgJournalStore::SendMissing(const std::vector<JournalRecord>& records) {
  return Guarded([&] {
    long long changed = 0;
    PgTransaction transaction(*db_);
    for (const JournalRecord& record : records) {
      if (record.id.empty()) continue;  // a record of a journal older than ids
      Upsert(record, true, &changed);
    }
    transaction.Commit();
    return changed;
  });
}

namespace {

// A query's statement on the server: its conditions (query_conditions.h),
// a file's two names asked together.
struct ServerSelect {
  std::string sql = {};
  std::vector<PgValue> values = {};  // $1, $2, ...
  QueryConditions conditions = {};
};

ServerSelect ServerSelectFor(const JournalQuery& query, int recordsVersion) {
  const bool columns = recordsVersion >= 1;
  ServerSelect select{.conditions = ConditionsOf(query, '$', columns)};
  const QueryConditions& q = select.conditions;
  std::vector<std::string> conditions = q.conditions;
  if (!q.fileName.empty())
    conditions.push_back("(file_name = " + q.fileName + " OR copy_name = " + q.fileName + ")");
  for (const std::string& value : q.values) select.values.emplace_back(value);
  // Whether the px3 that holds an unfinished record is still connected.
  const std::string running =
      columns ? "CASE WHEN ended IS NULL AND session_pid IS NOT NULL THEN EXISTS (SELECT 1 FROM "
                "pg_stat_activity a WHERE a.pid = session_pid AND (a.backend_start IS NULL OR "
                "a.backend_start = session_start)) ELSE false END"
              : "false";
  select.sql = "SELECT operation, started, ended, device, device_by_id, file, sha256, set_type, "
               "serial, outcome, reason, copy, version, login, host, uid, " +
               std::string(columns ? "bench, lot, holder, " : "host, NULL, NULL, ") + running +
               " FROM px3_records" + WhereClause(conditions) + " ORDER BY " +
               std::string(kServerNewestFirst);
  return select;
}

JournalRecord ServerRecordOf(const PgResult& rows, int row) {
  JournalRecord r;
  int c = 0;
  r.operation = OperationFromCode(rows.Text(row, c++)).value_or(Operation::kRead);
  r.started = rows.Text(row, c++);
  r.ended = rows.Text(row, c++);
  r.device = rows.Text(row, c++);
  r.deviceById = rows.Text(row, c++);
  r.file = rows.Text(row, c++);
  r.sha256 = rows.Text(row, c++);
  r.setType = rows.Text(row, c++);
  r.serial = rows.Text(row, c++);
  r.outcome = OutcomeFromCode(rows.Text(row, c++));
  r.reason = rows.Text(row, c++);
  r.copy = rows.Text(row, c++);
  r.version = rows.Text(row, c++);
  r.login = rows.Text(row, c++);
  r.host = rows.Text(row, c++);
  r.id = rows.Text(row, c++);
  r.bench = rows.Text(row, c++);
  r.lot = rows.Text(row, c++);
  r.holder = rows.Text(row, c++);
  const bool running = rows.Text(row, c++) == "t";
  if (running && r.outcome == Outcome::kUnfinished) r.outcome = Outcome::kRunning;
  return r;
}

// Rows fetched at a time from the server: the listing's memory whatever
// the journal's size.
constexpr int kFetchedRows = 500;

}  // namespace

void PgJournalStore::Each(const JournalQuery& query, const RecordVisitor& visit) {
  Guarded([&] {
    if (version_ == 0) return;
    const ServerSelect select = ServerSelectFor(query, recordsVersion_);
    PgTransaction transaction(*db_);
    db_->Execute("DECLARE px3_listing NO SCROLL CURSOR FOR " + select.sql, select.values);
    while (true) {
      PgResult rows = db_->Execute("FETCH " + std::to_string(kFetchedRows) + " FROM px3_listing");
      for (int row = 0; row < rows.rows(); ++row) {
        const JournalRecord r = ServerRecordOf(rows, row);
        if (PassesTheRest(r, select.conditions) && !visit(r)) return;
      }
      if (rows.rows() < kFetchedRows) break;
    }
    db_->Run("CLOSE px3_listing");
    transaction.Commit();
  });
}

}  // namespace px3::journal

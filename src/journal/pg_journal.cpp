#include "journal/pg_journal.h"

#include <algorithm>
#include <array>

#include "journal/pg_connection.h"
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
int SchemaVersion(PgConnection& db) {
  // Read from the catalogue's table, not its cache, so that a schema made
  // by another px3 while this one waited for the lock is seen.
  PgResult exists = db.Execute(
      "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_tables WHERE tablename = 'px3_schema' "
      "AND schemaname = current_schema())");
  if (exists.Text(0, 0) != "t") return 0;
  PgResult version = db.Execute("SELECT max(version) FROM px3_schema");
  return version.IsNull(0, 0) ? 0 : std::stoi(version.Text(0, 0));
}

}  // namespace

ServerSteps ServerSchemaSteps() { return kSteps; }
int CurrentServerSchemaVersion() { return kJournalServerSchemaVersion; }

std::string ServerFailureText(const std::string& message) {
  if (Contains(message, "password authentication failed"))
    return "mot de passe refusé par le serveur (voir ~/.pgpass)";
  if (Contains(message, "no password supplied") || Contains(message, "fe_sendauth"))
    return "mot de passe demandé par le serveur, absent de ~/.pgpass";
  if (Contains(message, "could not translate host name") ||
      Contains(message, "Name or service not known"))
    return "serveur inconnu (nom d'hôte introuvable)";
  if (Contains(message, "timeout expired")) return "le serveur ne répond pas";
  if (Contains(message, "Connection refused") || Contains(message, "No such file or directory") ||
      Contains(message, "server closed the connection") ||
      Contains(message, "terminating connection") || Contains(message, "no connection to the server") ||
      Contains(message, "could not connect") || Contains(message, "Network is unreachable") ||
      Contains(message, "No route to host"))
    return "serveur injoignable";
  if (Contains(message, "database") && Contains(message, "does not exist"))
    return "base de données inconnue du serveur";
  if (Contains(message, "role") && Contains(message, "does not exist"))
    return "utilisateur inconnu du serveur";
  if (Contains(message, "permission denied")) return "droits insuffisants sur la base de données";
  if (Contains(message, "invalid connection option") || Contains(message, "invalid URI") ||
      Contains(message, "missing \"=\"") || Contains(message, "invalid integer value"))
    return "chaîne de connexion incorrecte";
  // Anything else in libpq's own words, on one line.
  std::string line = message.substr(0, message.find('\n'));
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
  return server;
}

PgJournalStore::PgJournalStore(const std::string& conninfo, JournalAccess access,
                               ServerSteps later) {
  ServerConnection server = ConnectToServer(conninfo, access, later);
  where_ = std::move(server.where);
  db_ = std::move(server.db);
  version_ = server.version;
}

PgJournalStore::~PgJournalStore() = default;

void PgJournalStore::Upsert(const JournalRecord& record, bool onlyCompleting,
                            long long* changed) {
  // An older schema, listed as it is, has not the columns written here.
  if (version_ < CurrentServerSchemaVersion())
    throw JournalError(where_, "journal ouvert en lecture seule");
  // A record sent again replaces the one kept; journal sync only completes
  // a record the server has without its end.
  const std::string sql =
      "INSERT INTO px3_records (" + std::string(kColumns) +
      ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16) "
      "ON CONFLICT (uid) DO UPDATE SET operation = EXCLUDED.operation, started = "
      "EXCLUDED.started, ended = EXCLUDED.ended, device = EXCLUDED.device, device_by_id = "
      "EXCLUDED.device_by_id, file = EXCLUDED.file, sha256 = EXCLUDED.sha256, set_type = "
      "EXCLUDED.set_type, serial = EXCLUDED.serial, outcome = EXCLUDED.outcome, reason = "
      "EXCLUDED.reason, copy = EXCLUDED.copy, version = EXCLUDED.version, login = "
      "EXCLUDED.login, host = EXCLUDED.host" +
      std::string(onlyCompleting
                      ? " WHERE px3_records.ended IS NULL AND EXCLUDED.ended IS NOT NULL"
                      : "");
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
                                       OrNull(record.host)};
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

std::vector<JournalRecord> PgJournalStore::Find(const JournalQuery& query) {
  return Guarded([&] {
    std::vector<JournalRecord> found;
    if (version_ == 0) return found;
    PgResult rows = db_->Execute(
        "SELECT operation, started, ended, device, device_by_id, file, sha256, set_type, serial, "
        "outcome, reason, copy, version, login, host, uid FROM px3_records "
        "WHERE ($1 = '' OR serial = $1) AND ($2 = '' OR started >= $2) "
        "ORDER BY started DESC, uid DESC",
        {query.serial, query.since});
    const std::string file = FileNameKey(query.file);
    for (int row = 0; row < rows.rows(); ++row) {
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
      if (!file.empty() && FileNameKey(r.file) != file && FileNameKey(r.copy) != file) continue;
      found.push_back(std::move(r));
    }
    return found;
  });
}

}  // namespace px3::journal

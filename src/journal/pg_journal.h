#pragma once
// The journal shared by the benches of a workshop: the same records as the
// local journal, in a PostgreSQL database. px3 makes its tables in the
// database it is given and brings them up to date (the version is kept in
// px3_schema); several px3 may do so at once. The journal owns that version
// and the steps of its own tables; the tables another subsystem keeps on
// the same server (the fleets' queue) are that subsystem's steps, run after
// the journal's by the connections given them. Passwords come from libpq's
// own means (~/.pgpass, PGPASSFILE, a service file) and are never shown.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "journal/journal_store.h"
#include "journal/pg_connection.h"
#include "journal/sqlite_journal.h"

namespace px3::journal {

class PgConnection;

// The reason of a libpq failure in French: a refused password, a server
// that does not answer, an unknown database, ...
std::string ServerFailureText(const std::string& libpqMessage);

// A connection to the shared journal's server with px3's schema in it.
struct ServerConnection {
  std::string where = {};  // the connection string, password masked
  std::unique_ptr<PgConnection> db = {};
  int version = 0;  // of the schema found; for writing, at least that of the steps given
  int recordsVersion = 0;  // of the records' own columns (px3_journal_schema), the same
};

// Steps of the schema on the server, each the SQL that takes it from one
// version to the next.
using ServerSteps = std::span<const std::string_view>;

// Connects and, for writing, makes or upgrades the schema: the journal's
// steps, then `later` (another subsystem's tables, which build on the
// journal's). A server that has run more steps than given is taken as it
// is, up to kNewestServerSchemaVersion. Throws JournalError naming the
// server (password masked) and the reason, in French; a connection string
// holding a password is refused.
ServerConnection ConnectToServer(const std::string& conninfo, JournalAccess access,
                                 ServerSteps later = {});

// Runs `work`, turning the server's failures into JournalError on `where`.
template <typename Work>
auto GuardedOn(const std::string& where, Work&& work) {
  try {
    return work();
  } catch (const PgError& error) {
    throw JournalError(where, ServerFailureText(error.what()));
  } catch (const std::invalid_argument&) {
    throw JournalError(where, "réponse inattendue du serveur");
  } catch (const std::out_of_range&) {
    throw JournalError(where, "réponse inattendue du serveur");
  }
}

// The journal's steps of the schema on the server (step k: version k to
// k + 1), and the version they bring it to: its tables are complete from it.
ServerSteps ServerSchemaSteps();
int CurrentServerSchemaVersion();
inline constexpr int kJournalServerSchemaVersion = 2;
// The newest version any px3 subsystem's steps bring the server to (the
// fleets' queue: 3 and 5, the live state of their runs: 4). A server at a
// later one was made by a newer px3 and is refused.
inline constexpr int kNewestServerSchemaVersion = 5;

// The order of the server's records, newest first. Their times count whole
// seconds and their ids are drawn at random, so of records of one second
// (a set read, programmed and verified in a second on a simulated line sped
// up) a verification is taken as newer than a programming, and a
// programming as newer than a read, as a set's work goes.
inline constexpr std::string_view kServerNewestFirst =
    "started DESC, CASE operation WHEN 'verify' THEN 2 WHEN 'read' THEN 0 ELSE 1 END DESC, "
    "uid DESC";

class PgJournalStore : public JournalStore {
 public:
  // As ConnectToServer.
  PgJournalStore(const std::string& conninfo, JournalAccess access, ServerSteps later = {});
  ~PgJournalStore() override;

  void Save(const JournalRecord& record) override;
  // Fetched a few hundred at a time through a cursor.
  void Each(const JournalQuery& query, const RecordVisitor& visit) override;

  // Sends records the server lacks, or whose end it lacks; a record it has
  // as it is adds nothing. Returns how many were added or completed.
  long long SendMissing(const std::vector<JournalRecord>& records);

  int schemaVersion() const { return version_; }

 private:
  template <typename Work>
  auto Guarded(Work&& work);
  void Upsert(const JournalRecord& record, bool onlyCompleting, long long* changed);

  std::string where_;
  std::unique_ptr<PgConnection> db_;
  int version_ = 0;
  int recordsVersion_ = 0;
};

}  // namespace px3::journal

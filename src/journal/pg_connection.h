#pragma once
// A small RAII wrapper over libpq: one connection to a PostgreSQL server and
// the results of its queries, each freed by its destructor. Every query is
// sent with its values apart from its text, never spliced into it.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace px3::journal {

// A connection or a query that failed: libpq's message (which never holds a
// password), and whether the connection itself was lost or refused.
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& message, bool connectionLost, std::string sqlState = {})
      : std::runtime_error(message),
        connectionLost_(connectionLost),
        sqlState_(std::move(sqlState)) {}
  bool connectionLost() const { return connectionLost_; }
  const std::string& sqlState() const { return sqlState_; }

 private:
  bool connectionLost_;
  std::string sqlState_;
};

class PgResult {
 public:
  explicit PgResult(pg_result* result);
  ~PgResult();
  PgResult(PgResult&& other) noexcept;
  PgResult& operator=(PgResult&&) = delete;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  int rows() const;
  // The text of a cell; empty for NULL.
  std::string Text(int row, int column) const;
  bool IsNull(int row, int column) const;
  // The rows an INSERT or UPDATE changed.
  long long Changed() const;

 private:
  pg_result* result_;
};

// A parameter: a text value, or NULL.
using PgValue = std::optional<std::string>;

// A notification another connection sent with NOTIFY on a channel this one
// listens to.
struct PgNotification {
  std::string channel;
  std::string payload;
};

class PgConnection {
 public:
  // Connects with `conninfo` (a libpq connection string or URI); a missing
  // connect_timeout is 5 s, so an unreachable host is told in bounded time.
  // Throws PgError.
  explicit PgConnection(const std::string& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs one statement with its values as $1, $2, ...; throws PgError.
  PgResult Execute(const std::string& sql, const std::vector<PgValue>& values = {});
  // Several statements without values (schema steps, BEGIN, COMMIT).
  void Run(const std::string& sql);
  // Connects again after the server was lost (restarted); throws PgError.
  void Reset();

  // The connection's socket, for a caller that waits (poll) for what the
  // server sends, such as notifications; -1 when there is none.
  int Socket() const;
  // Takes in what the server sent without waiting, and returns the
  // notifications received since the last call, oldest first; throws
  // PgError when the connection is lost.
  std::vector<PgNotification> TakeNotifications();

 private:
  pg_conn* conn_;
};

// A transaction rolled back unless committed.
class PgTransaction {
 public:
  // `begin` may say the transaction's kind ("BEGIN READ ONLY").
  explicit PgTransaction(PgConnection& db, const std::string& begin = "BEGIN") : db_(db) {
    db_.Run(begin);
  }
  ~PgTransaction() {
    if (committed_) return;
    try {
      db_.Run("ROLLBACK");
    } catch (const PgError&) {
      // The connection is gone: the server drops the transaction itself.
    }
  }
  PgTransaction(const PgTransaction&) = delete;
  PgTransaction& operator=(const PgTransaction&) = delete;
  void Commit() {
    db_.Run("COMMIT");
    committed_ = true;
  }

 private:
  PgConnection& db_;
  bool committed_ = false;
};

// Whether `target` is a server journal (a postgresql:// or postgres:// URI,
// or a libpq key=value string) rather than nothing.
bool IsConnectionString(const std::string& target);
// Whether the connection string holds a password (or another secret), by
// libpq's own reading of it, which px3 refuses: it would be seen in the
// process list and the shell's history.
bool HoldsPassword(const std::string& conninfo);
// The connection string as it may be shown in any message, listing or log:
// as written, every value libpq reads as a secret (a password, in any of
// the forms libpq takes: quoted, with blanks around '=', '\' before a
// blank, in a URI's "user:password@" or its %-encoded query) shown as
// "***"; written out from libpq's reading when the text as written would
// not read back so; kUnreadableConnection when libpq cannot read it.
std::string MaskedConnection(const std::string& conninfo);
inline constexpr std::string_view kUnreadableConnection = "(chaîne de connexion illisible)";

}  // namespace px3::journal

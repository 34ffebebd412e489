#include "journal/pg_connection.h"

#include <libpq-fe.h>

#include "journal/pg_library.h"

#include <array>
#include <utility>

namespace px3::journal {
namespace {

// libpq's message, trailing new lines removed.
std::string Message(const char* text) {
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  return message;
}

struct ConninfoOptions {
  PQconninfoOption* options;
  explicit ConninfoOptions(const std::string& conninfo)
      : options(PQconninfoParse(conninfo.c_str(), nullptr)) {}
  ~ConninfoOptions() {
    if (options) PQconninfoFree(options);
  }
  ConninfoOptions(const ConninfoOptions&) = delete;
  ConninfoOptions& operator=(const ConninfoOptions&) = delete;
};

bool StartsWith(const std::string& text, std::string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace

PgResult::PgResult(pg_result* result) : result_(result) {}
PgResult::~PgResult() {
  if (result_) PQclear(result_);
}
PgResult::PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

int PgResult::rows() const { return PQntuples(result_); }
std::string PgResult::Text(int row, int column) const {
  return PQgetisnull(result_, row, column) ? std::string() : PQgetvalue(result_, row, column);
}
bool PgResult::IsNull(int row, int column) const { return PQgetisnull(result_, row, column); }
long long PgResult::Changed() const {
  const std::string changed = PQcmdTuples(result_);
  return changed.empty() ? 0 : std::stoll(changed);
}

PgConnection::PgConnection(const std::string& conninfo) {
  if (const std::string& problem = PostgresLibraryProblem(); !problem.empty())
    throw PgError(problem, true);
  // The keywords before the connection string: its own values win.
  const std::array<const char*, 4> keywords = {"connect_timeout", "application_name", "dbname",
                                               nullptr};
  const std::array<const char*, 4> values = {"5", "px3", conninfo.c_str(), nullptr};
  conn_ = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (!conn_) throw PgError("mémoire insuffisante", true);
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = Message(PQerrorMessage(conn_));
    PQfinish(conn_);
    throw PgError(message, true);
  }
  // The server's notices and warnings ("terminating connection due to
  // immediate shutdown") are not px3's to show: libpq would write them on
  // the terminal, over the screens. Failures come through the results.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  // Messages in English whatever the server's locale, so px3 can tell them.
  PQclear(PQexec(conn_, "SET client_min_messages = warning"));
}

PgConnection::~PgConnection() { PQfinish(conn_); }

namespace {

// The result when the statement ran; otherwise PgError with the server's
// message and SQLSTATE, and whether the connection is gone.
PgResult Checked(pg_conn* conn, pg_result* raw) {
  PgResult result(raw);
  const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  throw PgError(Message(raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn)),
                PQstatus(conn) != CONNECTION_OK, state ? state : "");
}

}  // namespace

PgResult PgConnection::Execute(const std::string& sql, const std::vector<PgValue>& values) {
  std::vector<const char*> pointers;
  pointers.reserve(values.size());
  for (const PgValue& value : values) pointers.push_back(value ? value->c_str() : nullptr);
  return Checked(conn_, PQexecParams(conn_, sql.c_str(), static_cast<int>(pointers.size()),
                                     nullptr, pointers.data(), nullptr, nullptr, 0));
}

void PgConnection::Run(const std::string& sql) { Checked(conn_, PQexec(conn_, sql.c_str())); }

void PgConnection::Reset() {
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) throw PgError(Message(PQerrorMessage(conn_)), true);
}

int PgConnection::Socket() const { return PQsocket(conn_); }

std::vector<PgNotification> PgConnection::TakeNotifications() {
  if (PQconsumeInput(conn_) == 0 || PQstatus(conn_) != CONNECTION_OK)
    throw PgError(Message(PQerrorMessage(conn_)), true);
  std::vector<PgNotification> received;
  while (PGnotify* notify = PQnotifies(conn_)) {
    received.push_back({.channel = notify->relname ? notify->relname : "",
                        .payload = notify->extra ? notify->extra : ""});
    PQfreemem(notify);
  }
  return received;
}

bool IsConnectionString(const std::string& target) {
  if (StartsWith(target, "postgresql://") || StartsWith(target, "postgres://")) return true;
  return target.find('=') != std::string::npos;
}

bool HoldsPassword(const std::string& conninfo) {
  ConninfoOptions parsed(conninfo);
  if (!parsed.options) return false;
  for (PQconninfoOption* o = parsed.options; o->keyword; ++o)
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) return true;
  return false;
}

std::string MaskedConnection(const std::string& conninfo) {
  std::string masked = conninfo;
  if (StartsWith(masked, "postgresql://") || StartsWith(masked, "postgres://")) {
    // postgresql://user:password@host/...: the part between ':' and '@'.
    const std::size_t start = masked.find("://") + 3;
    const std::size_t end = masked.find_first_of("/?", start);
    const std::size_t at = masked.rfind('@', end == std::string::npos ? masked.size() : end);
    if (at != std::string::npos && at >= start) {
      const std::size_t colon = masked.find(':', start);
      if (colon != std::string::npos && colon < at)
        masked.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // password=... as a key of a key=value string or of the URI's query.
  std::size_t at = 0;
  while ((at = masked.find("password=", at)) != std::string::npos) {
    const bool starts = at == 0 || masked[at - 1] == ' ' || masked[at - 1] == '?' ||
                        masked[at - 1] == '&' || masked[at - 1] == '\t';
    at += 9;
    if (!starts) continue;
    std::size_t end = at;
    if (end < masked.size() && masked[end] == '\'') {
      ++end;
      while (end < masked.size() && masked[end] != '\'') end += masked[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, masked.size());
    } else {
      while (end < masked.size() && masked[end] != ' ' && masked[end] != '&' &&
             masked[end] != '\t')
        ++end;
    }
    masked.replace(at, end - at, "***");
  }
  return masked;
}

}  // namespace px3::journal

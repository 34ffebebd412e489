#include "journal/pg_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string_view>
#include <utility>

#include "journal/pg_library.h"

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

namespace {

// What libpq reads in a connection string: each keyword given, with its
// value, and which of them are secrets (libpq marks a password's field
// with the display character '*'). Nothing when libpq cannot read it.
struct Reading {
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> secrets;
  bool Secret(std::string_view keyword) const {
    for (const std::string& secret : secrets)
      if (secret == keyword) return true;
    return false;
  }
};

std::optional<Reading> ReadByLibpq(const std::string& conninfo) {
  ConninfoOptions parsed(conninfo);
  if (!parsed.options) return std::nullopt;
  Reading reading;
  for (PQconninfoOption* o = parsed.options; o->keyword; ++o) {
    if (o->dispchar && o->dispchar[0] == '*') reading.secrets.emplace_back(o->keyword);
    if (o->val) reading.values.emplace_back(o->keyword, o->val);
  }
  return reading;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

constexpr std::string_view kMask = "***";

// A part of the text to show as kMask.
struct Span {
  std::size_t begin;
  std::size_t end;
};

using SecretTest = std::function<bool(const std::string& keyword, const std::string& value)>;

// Whether `keyword` was given already (libpq keeps the last value: the
// text as written would show the earlier ones).
bool Again(std::vector<std::string>& given, const std::string& keyword) {
  if (std::find(given.begin(), given.end(), keyword) != given.end()) return true;
  given.push_back(keyword);
  return false;
}

// The values of a "keyword = value ..." string that `secret` names, read
// as libpq reads them: blanks around '=', a value in quotes or not, '\'
// before any character. Nothing when the text is not of that form, or
// gives a keyword twice.
std::optional<std::vector<Span>> KeywordSpans(const std::string& text, const SecretTest& secret) {
  std::vector<Span> spans;
  std::vector<std::string> given;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    const std::size_t name = i;
    while (i < text.size() && text[i] != '=' && !IsBlank(text[i])) ++i;
    const std::string keyword = text.substr(name, i - name);
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t begin = i;
    std::string value;
    if (i < text.size() && text[i] == '\'') {
      ++i;
      while (true) {
        if (i == text.size()) return std::nullopt;
        if (text[i] == '\\') {
          if (++i < text.size()) value += text[i++];
          continue;
        }
        if (text[i] == '\'') {
          ++i;
          break;
        }
        value += text[i++];
      }
    } else {
      while (i < text.size() && !IsBlank(text[i])) {
        if (text[i] == '\\') {
          if (++i < text.size()) value += text[i++];
        } else {
          value += text[i++];
        }
      }
    }
    if (Again(given, keyword)) return std::nullopt;
    if (secret(keyword, value)) spans.push_back({begin, i});
  }
  return spans;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

bool IsUri(const std::string& text) {
  return StartsWith(text, "postgresql://") || StartsWith(text, "postgres://");
}

// The password of a URI's "user:password@" and the values of its query's
// parameters that `secret` names, keywords %-decoded as libpq decodes them.
// Nothing when a keyword is given twice (in the query and before it).
std::optional<std::vector<Span>> UriSpans(const std::string& text, const SecretTest& secret) {
  std::vector<Span> spans;
  std::vector<std::string> given;
  const std::size_t start = text.find("://") + 3;
  const std::size_t at = text.find_first_of("@/", start);
  std::size_t rest = start;
  if (at != std::string::npos && text[at] == '@') {
    const std::size_t colon = text.find(':', start);
    if (std::min(colon, at) > start) given.push_back("user");
    if (colon < at && colon + 1 < at) {
      spans.push_back({colon + 1, at});
      given.push_back("password");
    }
    rest = at + 1;
  }
  const std::size_t query = text.find('?', rest);
  const std::string place = text.substr(rest, query == std::string::npos ? query : query - rest);
  const std::size_t slash = place.find('/');
  if (place.substr(0, slash) != "") {
    given.push_back("host");
    given.push_back("port");
  }
  if (slash != std::string::npos && slash + 1 < place.size()) given.push_back("dbname");
  if (query == std::string::npos) return spans;
  std::size_t from = query + 1;
  while (from <= text.size()) {
    std::size_t end = text.find('&', from);
    if (end == std::string::npos) end = text.size();
    const std::size_t equals = text.find('=', from);
    if (equals != std::string::npos && equals < end) {
      const std::string keyword = PercentDecoded(text.substr(from, equals - from));
      const std::string value = PercentDecoded(text.substr(equals + 1, end - equals - 1));
      if (Again(given, keyword)) return std::nullopt;
      if (secret(keyword, value)) spans.push_back({equals + 1, end});
    }
    from = end + 1;
  }
  return spans;
}

std::string Replaced(std::string text, std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.begin > b.begin; });
  for (const Span& span : spans) text.replace(span.begin, span.end - span.begin, kMask);
  return text;
}

// A value that is itself a connection string holding a password (a data
// base named so): hidden whole, as a password would be.
bool HidesAPassword(const std::string& value) {
  return IsConnectionString(value) && ReadByLibpq(value) && HoldsPassword(value);
}

// Whether `masked` reads, for libpq, as `original` with every secret
// hidden: the same keywords and values, each secret one kMask.
bool ReadsAsMasked(const std::string& masked, const Reading& original, const SecretTest& secret) {
  const auto reading = ReadByLibpq(masked);
  if (!reading || reading->values.size() != original.values.size()) return false;
  for (std::size_t i = 0; i < original.values.size(); ++i) {
    const auto& [keyword, value] = original.values[i];
    if (reading->values[i].first != keyword) return false;
    const std::string& shown = reading->values[i].second;
    if (shown != (secret(keyword, value) ? std::string(kMask) : value)) return false;
  }
  return true;
}

// The reading written out as "keyword='value' ...", each secret hidden.
std::string Rebuilt(const Reading& reading, const SecretTest& secret) {
  std::string text;
  for (const auto& [keyword, value] : reading.values) {
    if (!text.empty()) text += ' ';
    text += keyword + "=";
    if (secret(keyword, value)) {
      text += kMask;
      continue;
    }
    text += '\'';
    for (const char c : value) {
      if (c == '\'' || c == '\\') text += '\\';
      text += c;
    }
    text += '\'';
  }
  return text;
}

}  // namespace

bool HoldsPassword(const std::string& conninfo) {
  const auto reading = ReadByLibpq(conninfo);
  if (!reading) return false;
  for (const auto& [keyword, value] : reading->values)
    if (reading->Secret(keyword) && !value.empty()) return true;
  return false;
}

std::string MaskedConnection(const std::string& conninfo) {
  const auto reading = ReadByLibpq(conninfo);
  // What libpq cannot read cannot be told apart: a password may be anywhere.
  if (!reading) return std::string(kUnreadableConnection);
  const SecretTest secret = [&](const std::string& keyword, const std::string& value) {
    if (value.empty()) return false;
    return reading->Secret(keyword) || HidesAPassword(value);
  };
  const std::optional<std::vector<Span>> spans =
      IsUri(conninfo) ? UriSpans(conninfo, secret) : KeywordSpans(conninfo, secret);
  if (spans) {
    const std::string masked = Replaced(conninfo, *spans);
    // The text as written, when libpq reads it back as the same string
    // with its secrets hidden; otherwise libpq's reading itself.
    if (ReadsAsMasked(masked, *reading, secret)) return masked;
  }
  return Rebuilt(*reading, secret);
}

}  // namespace px3::journal

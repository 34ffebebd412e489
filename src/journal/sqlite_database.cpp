/*
 * Implements the SQLite wrapper: a SqliteDatabase opens the connection and prepares statements,
 * which are bound, stepped and read by column. Failed result codes from opening, executing,
 * preparing, binding and stepping end in a SqliteError. Statements point back to their database to
 * report errors, so it must outlive them and stay at the same address.
 */
#include "journal/sqlite_database.h"

#include <sqlite3.h>

#include <utility>

namespace px3::journal {

namespace {

// The file as a URI with `immutable=1`: every character that a URI would
// read otherwise written as %XX.
std::string ImmutableUri(const std::filesystem::path& path) {
  // Without the escapes, a '?' in a file name would start the URI's parameters: "/a b?.db" becomes
  // "file:/a%20b%3F.db?immutable=1".
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(path).string()) {
    // Unsigned, so that bytes above 0x7F, as in UTF-8 accents, give a shift result within kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') ||
                       std::string_view("/-._~").find(c) != std::string_view::npos;
    if (plain) {
      uri += c;
    } else {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path, SqliteOpenOptions options) {
  // Immutable counts only together with readOnly; otherwise it is dropped and the path is passed
  // as it is. SQLITE_OPEN_NOMUTEX below means that two threads must not use one connection at the
  // same time.
  const bool immutable = options.immutable && options.readOnly;
  const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    (options.create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                    SQLITE_OPEN_EXRESCODE | (immutable ? SQLITE_OPEN_URI : 0);
  const std::string name = immutable ? ImmutableUri(path) : path.string();
  const int result = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK) {
    // The handle holds the reason even when the open failed; it is closed
    // whatever happens.
    SqliteError error(result & 0xff, result, db_ ? sqlite3_system_errno(db_) : 0,
                      db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
    // Closed only once `error` has copied the message, which belongs to the handle. The destructor
    // does not run when a constructor throws, so the close has to be here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw error;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options.busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Fail(int result) const {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, gives 10,
  // SQLITE_IOERR.
  throw SqliteError(result & 0xff, result, sqlite3_system_errno(db_), sqlite3_errmsg(db_));
}

void SqliteDatabase::Check(int result) const {
  if (result != SQLITE_OK) Fail(result);
}

void SqliteDatabase::Execute(std::string_view sql) {
  // sqlite3_exec wants a terminated string, which a string_view does not promise; Prepare passes
  // the length instead.
  std::string text(sql);
  Check(sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr));
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  Check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
  return SqliteStatement(*this, statement);
}

std::int64_t SqliteDatabase::QueryInteger(std::string_view sql) {
  SqliteStatement statement = Prepare(sql);
  // No row reads as 0, and so does a NULL, so a caller cannot tell these from a stored zero.
  return statement.Step() ? statement.Integer(0) : 0;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// The source is left with a null statement, which sqlite3_finalize ignores, so the statement is
// finalized once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go before the
  // step.
  db_->Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT));
}

void SqliteStatement::BindOrNull(int index, std::string_view text) {
  if (text.empty()) {
    db_->Check(sqlite3_bind_null(statement_, index));
  } else {
    Bind(index, text);
  }
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  db_->Check(sqlite3_bind_int64(statement_, index, value));
}

bool SqliteStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  db_->Fail(result);
}

void SqliteStatement::Reset() {
  // The result is ignored because sqlite3_reset repeats the error of the last step, which Step has
  // already thrown.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (!text) return {};
  // The length is asked after the text, since fetching the text may convert the value and change
  // its size; using it also keeps embedded zero bytes.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string_view SqliteStatement::View(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

void SqliteStatement::Text(int column, std::string& into) const { into.assign(View(column)); }

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

}  // namespace px3::journal

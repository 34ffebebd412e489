#pragma once
// A small RAII wrapper over the SQLite C API: a connection that closes in
// its destructor, statements that finalize in theirs, and every failure
// turned into an exception that keeps SQLite's code and the system's error
// number, so the caller can say in French what went wrong.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace px3::journal {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, int extendedCode, int systemError, const std::string& message)
      : std::runtime_error(message),
        code_(code),
        extendedCode_(extendedCode),
        systemError_(systemError) {}
  int code() const { return code_; }  // the primary result code (SQLITE_FULL, ...)
  int extendedCode() const { return extendedCode_; }
  int systemError() const { return systemError_; }  // errno of the failed call, or 0

 private:
  int code_;
  int extendedCode_;
  int systemError_;
};

class SqliteStatement;

struct SqliteOpenOptions {
  bool readOnly = false;
  bool create = false;  // make the file when missing
  // Read as a file nobody writes: no lock taken, no -shm made (a journal in
  // a folder this user may not write); with `readOnly` only.
  bool immutable = false;
  // Waits this long for another process's lock before a statement fails
  // with SQLITE_BUSY.
  int busyTimeoutMs = 10'000;
};

class SqliteDatabase {
 public:
  // Opens the file; an existing file unless `create` is set.
  SqliteDatabase(const std::filesystem::path& path, SqliteOpenOptions options);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs one or more statements that return nothing of interest.
  void Execute(std::string_view sql);
  SqliteStatement Prepare(std::string_view sql);
  // The single integer a pragma or query gives (`PRAGMA user_version`).
  std::int64_t QueryInteger(std::string_view sql);

  sqlite3* handle() const { return db_; }
  // Throws the connection's last error when `result` is not SQLITE_OK.
  void Check(int result) const;
  [[noreturn]] void Fail(int result) const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, sqlite3_stmt* statement) : db_(&db), statement_(statement) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters from 1.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  // The text, or NULL for the empty text.
  void BindOrNull(int index, std::string_view text);
  // Steps once: true while a row is there to read.
  bool Step();
  // Ready to run again, its values cleared.
  void Reset();
  // Columns from 0; NULL reads as the empty text.
  std::string Text(int column) const;
  // The same into `into` (which keeps its room), or as a view valid until
  // the next step.
  void Text(int column, std::string& into) const;
  std::string_view View(int column) const;
  bool IsNull(int column) const;
  std::int64_t Integer(int column) const;

 private:
  SqliteDatabase* db_;
  sqlite3_stmt* statement_;
};

}  // namespace px3::journal

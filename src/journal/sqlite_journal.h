#pragma once
// The journal of one bench: a SQLite file, "journal.sqlite" of the backups
// folder. Several px3 may write it at once (write-ahead log, a wait for
// each other's locks), every commit reaches the disk before px3 goes on,
// and a journal of an older px3 is brought up to date when opened for
// writing. A file that is not px3's journal (damaged, another program's
// database, a FIFO or a device) is never written, nor waited on.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "journal/journal_store.h"

namespace px3::journal {

class SqliteDatabase;

inline constexpr std::string_view kJournalFileName = "journal.sqlite";

// The schema, one step per version: step k brings a journal from version k
// to version k + 1. The version reached is the journal's user_version.
std::span<const std::string_view> SchemaSteps();
int CurrentSchemaVersion();

enum class JournalAccess {
  kWrite,  // made when missing (with its folder), upgraded when older
  kList,   // an existing file, only read (also in a folder this user may not write)
};

struct SqliteJournalOptions {
  // How long a statement waits for another program's lock before the
  // journal is said busy (JournalError::busy).
  int busyTimeoutMs = 10'000;
};

class SqliteJournalStore : public JournalStore {
 public:
  // Throws JournalError naming `path` and the reason.
  SqliteJournalStore(const std::filesystem::path& path, JournalAccess access,
                     SqliteJournalOptions options = {});
  ~SqliteJournalStore() override;

  // Writes the records kept for later while the journal was busy
  // (DeferredRecords), then this one.
  void Save(const JournalRecord& record) override;
  void Each(const JournalQuery& query, const RecordVisitor& visit) override;

  // How SQLite runs the query (EXPLAIN QUERY PLAN, one step a line), to
  // show that each filter is found by its index.
  std::string Plan(const JournalQuery& query);

  int schemaVersion() const { return version_; }

 private:
  template <typename Work>
  auto Guarded(Work&& work);
  void Open(JournalAccess access, const SqliteJournalOptions& options);
  void Write(const JournalRecord& record);

  std::filesystem::path path_;
  std::unique_ptr<SqliteDatabase> db_;
  int version_ = 0;
};

}  // namespace px3::journal

#pragma once
// The journal of one bench: a SQLite file, "journal.sqlite" of the backups
// folder. Several px3 may write it at once (write-ahead log, a wait for
// each other's locks), every commit reaches the disk before px3 goes on,
// and a journal of an older px3 is brought up to date when opened for
// writing. A file that is not px3's journal (damaged, another program's
// database) is never written.
#include <filesystem>
#include <memory>
#include <span>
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
  kList,   // an existing file, only read
};

class SqliteJournalStore : public JournalStore {
 public:
  // Throws JournalError naming `path` and the reason.
  SqliteJournalStore(const std::filesystem::path& path, JournalAccess access);
  ~SqliteJournalStore() override;

  void Save(const JournalRecord& record) override;
  std::vector<JournalRecord> Find(const JournalQuery& query) override;

  int schemaVersion() const { return version_; }

 private:
  template <typename Work>
  auto Guarded(Work&& work);

  std::filesystem::path path_;
  std::unique_ptr<SqliteDatabase> db_;
  int version_ = 0;
};

}  // namespace px3::journal

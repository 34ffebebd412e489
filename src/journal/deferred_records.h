#pragma once
// Records the bench journal could not take when they were made (another
// program held it longer than px3 waits): each kept as a small file of a
// folder beside the journal, "journal.sqlite-differes/", until the next
// write to the journal, by this px3 or the next, puts it there. A record
// kept again replaces its earlier state.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "journal/journal_record.h"

namespace px3::journal {

class DeferredRecords {
 public:
  explicit DeferredRecords(const std::filesystem::path& journalFile);

  const std::filesystem::path& folder() const { return folder_; }

  // Keeps the record; why it could not be kept (French), or empty.
  std::string Keep(const JournalRecord& record);

  // Gives each record kept to `write`, and forgets it once written; stops
  // at the first `write` that throws, the rest kept for the next time.
  // Another px3 doing the same at once writes each record once or twice,
  // never loses one.
  void WriteEach(const std::function<void(const JournalRecord&)>& write);

  // How many records wait.
  std::size_t Count() const;

 private:
  std::filesystem::path folder_;
};

// The text a deferred record is kept as, and back; nullopt for a text that
// is not one.
std::string DeferredText(const JournalRecord& record);
std::optional<JournalRecord> RecordOfDeferredText(const std::string& text);

}  // namespace px3::journal

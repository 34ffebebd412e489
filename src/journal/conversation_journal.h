#pragma once
// The journal watching a conversation with a set: each read, programming,
// verification and factory programming gets its record, started with the
// operation, told of each copy as it is written, and completed with the
// outcome. The connection alone is not recorded: nothing is asked of the
// set before it answers.
#include <filesystem>
#include <optional>
#include <string>

#include "journal/journal.h"
#include "set/conversation_observer.h"

namespace px3::journal {

class ConversationJournal : public set::ConversationObserver {
 public:
  explicit ConversationJournal(Journal& journal) : journal_(journal) {}

  // The serial number of the set the next operations concern (six digits),
  // or empty when unknown.
  void SetSerial(std::string serial) { serial_ = std::move(serial); }
  const std::string& serial() const { return serial_; }
  // The folder a file named without one is in (the screens' current
  // folder); the working directory when not set.
  void SetFileFolder(std::filesystem::path folder) { fileFolder_ = std::move(folder); }
  // The backup read from the set just before its next programming (a
  // fleet reads it as an operation of its own), and the set type it
  // holds: that programming's record names both from its start.
  void SetBackup(std::filesystem::path copy, std::string setType) {
    backup_ = std::move(copy);
    backupType_ = std::move(setType);
  }

  void OperationStarted(set::Operation operation, std::string_view device,
                        std::string_view file) override;
  void CopyKept(std::string_view name, const EepromImage& held) override;
  void OperationEnded(const set::OperationRecord& record) override;

 private:
  Journal& journal_;
  std::string serial_;
  std::filesystem::path fileFolder_;
  std::optional<JournalEntry> entry_;
  bool backupKept_ = false;
  std::filesystem::path backup_;
  std::string backupType_;
};

// How an operation's outcome reads in the journal, with its reason.
struct RecordedOutcome {
  Outcome outcome;
  std::string reason;
};
RecordedOutcome RecordedOutcomeOf(set::Operation operation, const set::Outcome& outcome);

}  // namespace px3::journal

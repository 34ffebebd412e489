/*
 * Turns the callbacks of a conversation into one journal entry per recorded operation.
 * OperationStarted opens the entry, CopyKept adds the image held and the copy's name, and
 * OperationEnded adds the image of the finished operation and completes the entry. The last two do
 * nothing while no entry is open. A backup handed over beforehand is used up by the next
 * programming.
 */
#include "journal/conversation_journal.h"

#include <utility>

namespace px3::journal {
namespace {

std::optional<Operation> Recorded(set::Operation operation) {
  switch (operation) {
    // A connection yields no code, so OperationStarted returns early and the later callbacks find
    // entry_ empty.
    case set::Operation::kConnect:
      return std::nullopt;
    case set::Operation::kRead:
      return Operation::kRead;
    case set::Operation::kProgram:
      return Operation::kProgram;
    case set::Operation::kVerify:
      return Operation::kVerify;
    case set::Operation::kFactory:
      return Operation::kFactory;
  }
  return std::nullopt;
}

}  // namespace

RecordedOutcome RecordedOutcomeOf(set::Operation operation, const set::Outcome& outcome) {
  switch (outcome.result) {
    case set::Result::kStopped:
      return {Outcome::kAbandoned, {}};
    case set::Result::kTimedOut:
      return {Outcome::kFailed, std::string(set::FailureText(set::Failure::kNoAnswer))};
    case set::Result::kFailed: {
      std::string reason(set::FailureText(outcome.failure));
      if (!outcome.detail.empty()) reason += " : " + outcome.detail;
      return {Outcome::kFailed, reason};
    }
    case set::Result::kDone:
      break;
  }
  // The operation was carried out, yet these two checks can still lower its outcome. Each flag
  // counts for one operation only: endConfirmed is ignored for a read, matches for a programming.
  if (operation == set::Operation::kProgram && !outcome.endConfirmed)
    return {Outcome::kEndNotConfirmed, {}};
  if (operation == set::Operation::kVerify && !outcome.matches)
    return {Outcome::kVerifyDifferent, {}};
  // The set was read whole; the copy that could not be written is said.
  if (!outcome.copyProblem.empty())
    return {Outcome::kSucceeded, "copie non écrite : " + outcome.copyProblem};
  return {Outcome::kSucceeded, {}};
}

void ConversationJournal::OperationStarted(set::Operation operation, std::string_view device,
                                           std::string_view file) {
  entry_.reset();  // an operation that never ended reads "interrompu"
  backupKept_ = false;
  const auto recorded = Recorded(operation);
  if (!recorded) return;
  std::filesystem::path path;
  // The / operator drops the folder when the file's path is itself absolute, so a full path stays
  // as given.
  if (!file.empty()) path = fileFolder_.empty() ? std::filesystem::path(file) : fileFolder_ / file;
  EntryStart start{.serial = serial_, .device = std::string(device), .file = path};
  if (*recorded == Operation::kProgram && !backup_.empty()) {
    // The exchange empties both members, so a later programming does not name this backup again.
    start.copy = std::exchange(backup_, {});
    start.setType = std::exchange(backupType_, {});
    backupKept_ = true;  // that backup names the record
  }
  entry_.emplace(journal_.Start(*recorded, start));
}

void ConversationJournal::CopyKept(std::string_view name, const EepromImage& held) {
  if (!entry_) return;
  // The first copy of a factory programming is the backup of what the set
  // held before: that one names the record, the read after it does not.
  entry_->SetImageRead(held);
  // SetCopy saves at once, and the image facts set above go with it. When a backup already names
  // the record, they wait for the save made by Finish.
  if (!backupKept_) entry_->SetCopy(std::string(name));
  backupKept_ = true;
}

void ConversationJournal::OperationEnded(const set::OperationRecord& record) {
  if (!entry_) return;
  if (record.image) {
    // For a programming, the hash of the image sent replaces the one CopyKept took from the set,
    // while the set type stays the one read.
    if (record.operation == set::Operation::kProgram) {
      entry_->SetImageSent(*record.image);
    } else {
      entry_->SetImageRead(*record.image);
    }
  }
  const RecordedOutcome ended = RecordedOutcomeOf(record.operation, record.outcome);
  entry_->Finish(ended.outcome, ended.reason);
  // Finish has filled the end time, so destroying the entry here saves nothing more.
  entry_.reset();
}

}  // namespace px3::journal

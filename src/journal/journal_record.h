#pragma once
// One record of the journal: one conversation with a radio set, from the
// screens or the command line. A record is written when the operation
// starts and completed when it ends, so one that never got its end (a
// crash, a power cut) reads "interrompu".
#include <optional>
#include <string>
#include <string_view>

namespace px3::journal {

enum class Operation { kRead, kProgram, kVerify, kFactory };

enum class Outcome {
  kUnfinished,          // started, never completed: "interrompu"
  kSucceeded,
  kFailed,              // with the reason
  kAbandoned,           // Esc on the screens, Ctrl-C on the command line
  kEndNotConfirmed,     // every record taken, the end of programming not confirmed
  kVerifyDifferent,     // the set read back differs from the image
  kInterrupted,         // px3 stopped in the middle (a signal, an internal stop)
};

// The French words the journal shows.
std::string_view OperationText(Operation operation);
std::string_view OutcomeText(Outcome outcome);

// The stable codes kept in the database, the same whatever the language
// of the screens; nullopt for a code px3 does not know.
std::string_view OperationCode(Operation operation);
std::optional<Operation> OperationFromCode(std::string_view code);
std::string_view OutcomeCode(Outcome outcome);
Outcome OutcomeFromCode(std::string_view code);  // unknown or empty: kUnfinished

struct JournalRecord {
  std::string id = {};  // unique across benches, so a record copied twice is kept once
  Operation operation = Operation::kRead;
  std::string started = {};  // UTC, ISO 8601: 2025-12-22T10:40:00Z
  std::string ended = {};    // empty while the operation runs (or after a crash)
  std::string device = {};   // "sim" or the device path
  std::string deviceById = {};  // its /dev/serial/by-id name, when it has one
  std::string file = {};        // the file programmed, verified or read into
  std::string sha256 = {};      // of the image sent or read, in its .PX3 form
  std::string setType = {};     // the set type read back (VE40, ...)
  std::string serial = {};      // six digits, when px3 knows it
  Outcome outcome = Outcome::kUnfinished;
  std::string reason = {};  // why it failed
  std::string copy = {};    // the backup or read copy made
  std::string version = {};
  std::string login = {};
  std::string host = {};
};

// The last part of a path, in lower case (ASCII): how the file filter
// compares names.
std::string FileNameKey(std::string_view path);

// "réussi", "échec : <reason>", ...: the outcome with its reason.
std::string OutcomeWithReason(const JournalRecord& record);

}  // namespace px3::journal

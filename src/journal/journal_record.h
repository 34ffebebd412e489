#pragma once
// One record of the journal: one conversation with a radio set, from the
// screens, the command line or a fleet. A record is written when the
// operation starts, again when a copy of the set is kept, and completed
// when it ends. While it runs it names its holder, the run of px3 that
// writes it; a record without an end reads "en cours" while that holder
// runs and "interrompu" once it is gone (a crash, a power cut).
//
// Reports built on the journal (a lot's report, a workshop's board) read
// records through this struct alone: which set (serial, setType), what was
// done to it (operation, file, sha256), how it ended (outcome, reason,
// ended), where (bench, device, host), in which lot, and the backup kept
// (copy: for a programming, the .PX3 file read from the set before it was
// programmed over).
#include <optional>
#include <string>
#include <string_view>

namespace px3::journal {

enum class Operation { kRead, kProgram, kVerify, kFactory };

enum class Outcome {
  kUnfinished,          // started, never completed, its holder gone: "interrompu"
  kSucceeded,
  kFailed,              // with the reason
  kAbandoned,           // Esc on the screens, Ctrl-C on the command line
  kEndNotConfirmed,     // every record taken, the end of programming not confirmed
  kVerifyDifferent,     // the set read back differs from the image
  kInterrupted,         // px3 stopped in the middle (a signal, an internal stop)
  kRunning,             // not completed yet, its holder still at work: "en cours".
                        // Never stored: how a listing reads an unfinished
                        // record whose holder runs.
};

// The French words the journal shows.
std::string_view OperationText(Operation operation);
std::string_view OutcomeText(Outcome outcome);

// The stable codes kept in the database, the same whatever the language
// of the screens; nullopt for a code px3 does not know.
std::string_view OperationCode(Operation operation);
std::optional<Operation> OperationFromCode(std::string_view code);
std::string_view OutcomeCode(Outcome outcome);  // kUnfinished and kRunning: ""
Outcome OutcomeFromCode(std::string_view code);  // unknown or empty: kUnfinished

// The words a technician types to choose records (`--operation`,
// `--resultat`): the words the journal shows, with or without accents,
// '-' for a space ("lecture", "verification", "defaut", "reussi",
// "echec", "en-cours", "fin-non-confirmee", ...); nullopt for any other.
// "interrompu" gives kInterrupted, which chooses every interrupted record,
// completed as such or not.
std::optional<Operation> OperationFromWord(std::string_view word);
std::optional<Outcome> OutcomeFromWord(std::string_view word);
// A lot's id as typed (`--lot`): all of it or its first digits, 4 to 64
// hexadecimal digits in any letter case, given back in lower case as the
// journal keeps it; nullopt for any other text.
std::optional<std::string> LotFromWord(std::string_view word);
// The words, for a message that lists them.
std::string_view OperationWords();
std::string_view OutcomeWords();

struct JournalRecord {
  std::string id = {};  // unique across benches, so a record copied twice is kept once
  Operation operation = Operation::kRead;
  std::string started = {};  // UTC, ISO 8601: 2025-12-22T10:40:00Z
  std::string ended = {};    // empty while the operation runs (or after a crash)
  std::string device = {};   // "sim" or the device path
  std::string deviceById = {};  // its /dev/serial/by-id name, when it has one
  std::string file = {};        // the file programmed, verified or read into
  std::string sha256 = {};      // of the image sent or read, in its .PX3 form
  std::string setType = {};     // the set type read from it (VE40, ...)
  std::string serial = {};      // six digits, when px3 knows it
  Outcome outcome = Outcome::kUnfinished;
  std::string reason = {};  // why it failed
  // The copy of the set made: a read's file, a programming's backup (what
  // the set held before), a factory programming's backup.
  std::string copy = {};
  std::string version = {};
  std::string login = {};
  std::string host = {};
  std::string bench = {};  // the bench: PX3_BENCH, else the host's name
  std::string lot = {};    // the fleet's id (its sets' SHA-256), empty outside a fleet
  // The run of px3 that writes the record (platform/process/process_identity.h);
  // empty in records of older px3.
  std::string holder = {};
};

// The last part of a path, in lower case (ASCII): how the file filter
// compares names.
std::string FileNameKey(std::string_view path);

// "réussi", "échec : <reason>", ...: the outcome with its reason.
std::string OutcomeWithReason(const JournalRecord& record);

// Whether `outcome` is what a query for `wanted` chooses: the two kinds of
// "interrompu" are one.
bool OutcomeMatches(Outcome outcome, Outcome wanted);

}  // namespace px3::journal

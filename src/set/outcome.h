#pragma once
// What a conversation with a radio set tells its user: how far an operation
// has come, and how it ended, including what the set holds afterwards.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "image/eeprom_image.h"
#include "link/read_result.h"

namespace px3::set {

// The operations of a conversation.
enum class Operation { kConnect, kRead, kProgram, kVerify, kFactory };

// The stages an operation goes through, each with its own progress.
enum class Stage {
  kConnecting,      // the identification, repeated until the set answers
  kBackup,          // reading what the set holds before it is changed
  kProgramming,     // records sent and acknowledged
  kReading,         // records received
  kVerifying,       // records received to compare with the file
  kFactoryRequest,  // waiting while the set restores its factory programming
};

struct Progress {
  Stage stage;
  std::size_t done;   // bytes of the stage done
  std::size_t total;  // of that many
  // The whole percentage done, from 0 to 100.
  int percent() const;
};
using ProgressReport = std::function<void(const Progress&)>;

enum class Result {
  kDone,
  kTimedOut,  // the set did not answer the connection in time
  kStopped,   // the stop callback asked for it (Esc, Ctrl-C)
  kFailed,    // see Failure
};

enum class Failure {
  kNone,
  kNoAnswer,        // the set did not answer a request in time
  kRefused,         // the set answered a request negatively
  kBadRecord,       // the set sent a record that was refused
  kSilence,         // the set sent nothing for longer than the silence limit
  kIncompleteRead,  // the read did not bring the whole image
  kCopyNotKept,     // the copy of what the set held could not be written
};

// What the set holds once an operation has ended.
enum class SetHolds {
  kUntouched,               // nothing that changes the set was sent
  kPartlyProgrammed,        // some records went out, not the end
  kProgrammedNotConfirmed,  // every record was taken, "FIN" was not answered
  kProgrammed,              // the set confirmed the end of the programming
  kFactoryRequested,        // asked to restore its factory programming, no answer
  kFactoryRestored,         // it said it restored it
};

// A keeper of copies of what a set held: writes the image and names the
// copy, or says why it could not.
struct CopyKept {
  std::string name = {};     // the copy written, when it was
  std::string problem = {};  // why not (French), empty when written
  bool ok() const { return problem.empty(); }
};
using KeepCopy = std::function<CopyKept(const EepromImage&)>;

struct Outcome {
  Result result = Result::kDone;
  Stage stage = Stage::kConnecting;  // the stage the operation ended in
  Failure failure = Failure::kNone;  // when failed
  std::string detail;                // more on the failure: the copy's problem, or what
                                     // the read missed or refused (French)
  SetHolds holds = SetHolds::kUntouched;
  bool endConfirmed = false;  // program: the set answered "FIN"
  bool matches = false;       // verify: the programmed bytes are the file's
  // The image read, when a read of the operation completed (read, verify,
  // and the read after a factory restore).
  std::optional<EepromImage> read;
  // How the operation's last read ended: complete, or what it missed or
  // refused (ReadProblemText says it for the technician).
  ReadResult readEnd;
  std::string backup;       // the copy made before the set was changed
  std::string copy;         // the copy of the image read after
  std::string copyProblem;  // why that copy could not be kept (French)

  bool done() const { return result == Result::kDone; }
};

// The reason of a failure, French, lower case: "le poste n'a pas répondu".
std::string_view FailureText(Failure failure);

}  // namespace px3::set

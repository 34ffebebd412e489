/*
 * Runs the connect, read, program, verify and factory-restore operations over one serial link and
 * reduces each to an Outcome. An Operating object opens each operation, and its End stamps the
 * stage and tells the observer. For a transfer, a stage is entered, the link flags are cleared,
 * the link runs its exchange and AfterExchange turns the flags into a result. The link meanwhile
 * calls back into LinkStopRequested and Report, so stopped_, deadline_, stage_ and stageDone_ are
 * shared by both sides, and operations on one object must not overlap.
 */
#include "set/conversation.h"

#include <string_view>
#include <utility>

#include "link/programmed_bytes.h"

namespace px3::set {
namespace {

Failure FailureOf(LinkFault fault) {
  switch (fault) {
    case LinkFault::kNegativeReply:
      return Failure::kRefused;
    case LinkFault::kBadRecord:
      return Failure::kBadRecord;
    case LinkFault::kSilence:
      return Failure::kSilence;
    case LinkFault::kNoReply:
    case LinkFault::kNone:
      break;
  }
  return Failure::kNoAnswer;
}

}  // namespace

int Progress::percent() const {
  // An empty stage counts as finished, which also avoids dividing by zero. Multiplying first keeps
  // the fraction: 1 of 3 gives 33, where dividing first would give 0.
  if (total == 0 || done >= total) return 100;
  return static_cast<int>(done * 100 / total);
}

std::string_view FailureText(Failure failure) {
  switch (failure) {
    case Failure::kNone:
      return {};
    case Failure::kNoAnswer:
      return "le poste n'a pas répondu";
    case Failure::kRefused:
      return "le poste a refusé la demande";
    case Failure::kBadRecord:
      return "le poste a envoyé un enregistrement erroné";
    case Failure::kSilence:
      return "le poste ne répond plus";
    case Failure::kIncompleteRead:
      return "le poste n'a pas envoyé toute sa programmation";
    case Failure::kCopyNotKept:
      return "la copie du poste n'a pas pu être écrite";
  }
  return {};
}

// For the length of one operation: its progress callback, a stop asked
// afresh, and the observer told at both ends.
class Conversation::Operating {
 public:
  Operating(Conversation& conversation, Operation operation, std::string_view file,
            ProgressReport progress)
      : conversation_(conversation), operation_(operation), file_(file) {
    conversation_.stopped_ = false;
    conversation_.progress_ = std::move(progress);
    if (ConversationObserver* observer = conversation_.setup_.observer)
      observer->OperationStarted(operation_, conversation_.setup_.deviceName, file_);
  }
  ~Operating() { conversation_.progress_ = {}; }
  Operating(const Operating&) = delete;
  Operating& operator=(const Operating&) = delete;

  // `sent` is the image a programming sent; otherwise the image read.
  Outcome End(Outcome outcome, const EepromImage* sent = nullptr) {
    // The destructor does not tell the observer, so each return path of an operation has to go
    // through End.
    outcome.stage = conversation_.stage_;
    if (ConversationObserver* observer = conversation_.setup_.observer) {
      // Without a sent image this points into the local outcome, which the record also refers to,
      // so an observer must copy what it wants to keep.
      const EepromImage* image = sent ? sent : (outcome.read ? &*outcome.read : nullptr);
      observer->OperationEnded(
          {operation_, conversation_.setup_.deviceName, file_, image, outcome});
    }
    return outcome;
  }

 private:
  Conversation& conversation_;
  Operation operation_;
  std::string_view file_;
};

// setup_, sent_ and port_ are declared before link_, so they exist when the link is built on them.
// The callbacks capture this, so the object must stay at its address.
Conversation::Conversation(ConversationSetup setup)
    : setup_(std::move(setup)),
      port_(setup_.device, setup_.clock),
      link_(port_, sent_, LinkStop{[this] { return LinkStopRequested(); }}) {
  link_.SetSilenceLimit(setup_.silenceLimit);
  link_.SetStopEndsFinalWaits(setup_.stopEndsFinalWaits);
  link_.SetProgressReport([this](std::size_t done) { Report(done); });
}

bool Conversation::LinkStopRequested() {
  // The stop is latched: once true, the callback is not asked again in this operation. A passed
  // deadline leaves stopped_ false, which is how Connect and AfterExchange tell kStopped from
  // kTimedOut.
  if (!stopped_ && setup_.stopRequested()) stopped_ = true;
  return stopped_ || (deadline_ != Clock::kForever && setup_.clock.Now() >= deadline_);
}

void Conversation::Report(std::size_t done) {
  stageDone_ = done;
  if (progress_) progress_({stage_, done, kProgrammedByteCount});
}

void Conversation::EnterStage(Stage stage) {
  stage_ = stage;
  // Also puts stageDone_ back to 0, so that Program does not take the bytes of a backup read for
  // programmed ones.
  Report(0);
}

bool Conversation::AfterExchange(Outcome& outcome) {
  if (link_.linkAborted()) {
    outcome.result = stopped_ ? Result::kStopped : Result::kTimedOut;
    return false;
  }
  if (link_.linkFailed()) {
    outcome.result = Result::kFailed;
    outcome.failure = FailureOf(link_.linkFault());
    return false;
  }
  return true;
}

bool Conversation::ReadSet(Stage stage, EepromImage& into, Outcome& outcome, ReadNeeds needs) {
  EnterStage(stage);
  link_.ClearLinkFlags();
  // The link fills a copy, so a failed read leaves `into` untouched; bytes the set does not send
  // keep the value they had there.
  EepromImage received = into;
  // What an earlier exchange left on the line is not part of this read.
  port_.ResetRing(port_.receiveRing());
  outcome.readEnd = link_.ReadRadio(received);
  const bool exchanged = AfterExchange(outcome);
  if (outcome.result == Result::kFailed) outcome.detail = ReadProblemText(outcome.readEnd);
  if (!exchanged) return false;
  // A read that did not bring the whole image is not what the set holds:
  // it fails, and nothing of it is used, unless it is only compared.
  const bool bytesMissing = outcome.readEnd.end == ReadEnd::kBytesMissing;
  if (!link_.readComplete() && !(bytesMissing && needs == ReadNeeds::kWhatArrived)) {
    outcome.result = Result::kFailed;
    outcome.failure = Failure::kIncompleteRead;
    outcome.detail = ReadProblemText(outcome.readEnd);
    return false;
  }
  into = received;
  return true;
}

bool Conversation::BackUp(const KeepCopy& keep, Outcome& outcome) {
  EepromImage held{};
  if (!ReadSet(Stage::kBackup, held, outcome)) return false;
  const CopyKept kept = keep(held);
  if (!kept.ok()) {
    outcome.result = Result::kFailed;
    outcome.failure = Failure::kCopyNotKept;
    outcome.detail = kept.problem;
    return false;
  }
  outcome.backup = kept.name;
  if (setup_.observer) setup_.observer->CopyKept(kept.name, held);
  return true;
}

void Conversation::KeepAfter(const KeepCopy& keep, const EepromImage& image, Outcome& outcome) {
  if (!keep) return;
  // A copy that fails here only fills copyProblem and the result stays as it was, whereas in
  // BackUp the same failure ends the operation.
  const CopyKept kept = keep(image);
  if (kept.ok()) {
    outcome.copy = kept.name;
    if (setup_.observer) setup_.observer->CopyKept(kept.name, image);
  } else {
    outcome.copyProblem = kept.problem;
  }
}

Outcome Conversation::Connect(Clock::Ms timeout) {
  Operating operating(*this, Operation::kConnect, {}, {});
  stage_ = Stage::kConnecting;
  link_.ClearLinkFlags();
  // With the clock at 1000 and a timeout of 5000 the deadline is 6000. It is lifted right after
  // the identification, or LinkStopRequested would cut later transfers short.
  deadline_ = timeout == Clock::kForever ? Clock::kForever : setup_.clock.Now() + timeout;
  const bool connected = link_.IdentifyRadio();
  deadline_ = Clock::kForever;
  Outcome outcome;
  if (!connected) outcome.result = stopped_ ? Result::kStopped : Result::kTimedOut;
  return operating.End(std::move(outcome));
}

Outcome Conversation::Read(const ReadRequest& request) {
  Operating operating(*this, Operation::kRead, request.file, request.progress);
  Outcome outcome;
  EepromImage image = request.base;
  if (ReadSet(Stage::kReading, image, outcome)) {
    outcome.read = image;
    KeepAfter(request.keepCopy, image, outcome);
  }
  return operating.End(std::move(outcome));
}

Outcome Conversation::Program(const EepromImage& image, const ProgramRequest& request) {
  Operating operating(*this, Operation::kProgram, request.file, request.progress);
  Outcome outcome;
  if (request.backupFirst && !BackUp(request.backupFirst, outcome))
    return operating.End(std::move(outcome), &image);
  EnterStage(Stage::kProgramming);
  // The link was built on sent_, so the image has to be copied there before ProgramRadio runs.
  sent_ = image;
  link_.ClearLinkFlags();
  outcome.endConfirmed = link_.ProgramRadio();
  // The returned bool is not needed: what the set holds is worked out below even after a stop or
  // failure, from the strongest evidence down. If no record was sent, holds stays kUntouched.
  AfterExchange(outcome);
  if (outcome.endConfirmed) {
    outcome.holds = SetHolds::kProgrammed;
  } else if (stageDone_ == kProgrammedByteCount) {
    outcome.holds = SetHolds::kProgrammedNotConfirmed;
  } else if (link_.recordsSent() > 0) {
    outcome.holds = SetHolds::kPartlyProgrammed;
  }
  return operating.End(std::move(outcome), &image);
}

Outcome Conversation::Verify(const EepromImage& expected, const VerifyRequest& request) {
  Operating operating(*this, Operation::kVerify, request.file, request.progress);
  Outcome outcome;
  EepromImage readBack;
  // Each byte starts as the complement of the expected one, for example 0xC5 where 0x3A is
  // expected, so one that never arrives cannot match by chance.
  for (std::size_t i = 0; i < kImageSize; ++i) readBack[i] = static_cast<std::uint8_t>(~expected[i]);
  if (ReadSet(Stage::kVerifying, readBack, outcome, ReadNeeds::kWhatArrived)) {
    // An incomplete read still holds some of those complements, so it is compared but not handed
    // out as an image.
    if (outcome.readEnd.complete()) outcome.read = readBack;
    outcome.matches = ProgrammedBytesMatch(readBack, expected);
  }
  return operating.End(std::move(outcome));
}

Outcome Conversation::RestoreFactory(const FactoryRequest& request) {
  Operating operating(*this, Operation::kFactory, request.file, request.progress);
  Outcome outcome;
  if (request.backupFirst && !BackUp(request.backupFirst, outcome))
    return operating.End(std::move(outcome));
  EnterStage(Stage::kFactoryRequest);
  link_.ClearLinkFlags();
  const bool answered = link_.RequestFactoryProgramming();
  // Recorded before AfterExchange can end the operation: once the command has gone out, the set
  // may change even if the wait is stopped.
  if (link_.commandSent()) outcome.holds = SetHolds::kFactoryRequested;
  if (!AfterExchange(outcome)) return operating.End(std::move(outcome));
  if (!answered) {
    outcome.result = Result::kFailed;
    outcome.failure = Failure::kNoAnswer;
    return operating.End(std::move(outcome));
  }
  // Set before the read, so that a read that fails still reports the set as restored.
  outcome.holds = SetHolds::kFactoryRestored;
  EepromImage image = request.base;
  if (ReadSet(Stage::kReading, image, outcome)) {
    outcome.read = image;
    KeepAfter(request.keepCopy, image, outcome);
  }
  return operating.End(std::move(outcome));
}

}  // namespace px3::set

/*
 * Runs single exchanges with the set and turns the flags the link leaves into one outcome. Each
 * operation clears those flags first, so AfterExchange judges only the exchange just run. While
 * the link waits it asks EndWait, which answers true on a stop request or past the deadline; only
 * Connect sets a deadline.
 */
#include "cli/set_session.h"

namespace px3::cli {
namespace {

constexpr std::uint8_t kEsc = 27;

}  // namespace

SetSession::SetSession(SerialDevice& device, Clock& clock, std::function<bool()> stopRequested)
    : clock_(clock),
      stopRequested_(std::move(stopRequested)),
      port_(device, clock),
      link_(port_, image_, LinkKeyboard{[this] { return EndWait(); }, [] { return kEsc; }}) {}

bool SetSession::EndWait() const {
  return stopRequested_() || (deadline_ != Clock::kForever && clock_.Now() >= deadline_);
}

SetOutcome SetSession::AfterExchange() const {
  // Tested before the link's flags: a stop ends the wait as Esc does, and would otherwise pass for
  // a timeout.
  if (stopRequested_()) return SetOutcome::kInterrupted;
  if (link_.linkAborted()) return SetOutcome::kTimedOut;
  if (link_.linkFailed()) return SetOutcome::kFailed;
  return SetOutcome::kDone;
}

SetOutcome SetSession::Connect(Clock::Ms timeout) {
  link_.ClearLinkFlags();
  deadline_ = timeout == Clock::kForever ? Clock::kForever : clock_.Now() + timeout;
  const bool connected = link_.IdentifyRadio();
  // A deadline left standing would cut short the waits of a later read or programming.
  deadline_ = Clock::kForever;
  if (connected) return SetOutcome::kDone;
  return stopRequested_() ? SetOutcome::kInterrupted : SetOutcome::kTimedOut;
}

SetOutcome SetSession::Read(EepromImage& into) {
  link_.ClearLinkFlags();
  // The link fills a copy, so a failed or incomplete read leaves the caller's image untouched.
  EepromImage scratch = into;
  // What an earlier exchange left on the line is not part of this read.
  port_.ResetRing(port_.receiveRing());
  link_.ReadRadio(scratch);
  const SetOutcome outcome = AfterExchange();
  if (outcome != SetOutcome::kDone) return outcome;
  if (!link_.readComplete()) return SetOutcome::kFailed;
  into = scratch;
  return SetOutcome::kDone;
}

SetOutcome SetSession::ReadBack(EepromImage& into) {
  link_.ClearLinkFlags();
  port_.ResetRing(port_.receiveRing());
  link_.ReadRadio(into);
  return AfterExchange();
}

SetOutcome SetSession::Program(const EepromImage& image, bool& endConfirmed) {
  // The link was built on image_, so the data must be there before ProgramRadio runs.
  image_ = image;
  link_.ClearLinkFlags();
  endConfirmed = link_.ProgramRadio();
  return AfterExchange();
}

SetOutcome SetSession::RestoreFactory() {
  link_.ClearLinkFlags();
  const bool accepted = link_.RequestFactoryProgramming();
  const SetOutcome outcome = AfterExchange();
  if (outcome != SetOutcome::kDone) return outcome;
  return accepted ? SetOutcome::kDone : SetOutcome::kFailed;
}

}  // namespace px3::cli

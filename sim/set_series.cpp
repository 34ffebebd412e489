/*
 * Stands between the serial driver and one SimulatedRadio, and makes that radio pass for a
 * succession of sets. Bytes from the driver also fill a line buffer that tracks the session; bytes
 * from the radio are watched for the answer to the end of programming. Timed tasks take the set
 * away and bring the next. `mutex_` guards this state and is released before the driver's handler
 * is called, which runs under `deliveryMutex_`.
 */
#include "sim/set_series.h"

#include "sim/radio_set.h"

namespace px3::sim {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

}  // namespace

SetSeries::SetSeries(std::unique_ptr<SimulatedRadio> radio, std::unique_ptr<Scheduler> timers)
    : radio_(std::move(radio)), timers_(std::move(timers)) {
  radio_->SetEventHandler(this);
}

SetSeries::~SetSeries() {
  // Order matters: no departure or arrival runs after the shutdown, and detaching then keeps the
  // radio from calling into an object whose mutexes are destroyed before `radio_` is.
  timers_->Shutdown();
  radio_->SetEventHandler(nullptr);
}

void SetSeries::SetEventHandler(SerialEvents* handler) {
  std::lock_guard lock(deliveryMutex_);
  handler_ = handler;
}

int SetSeries::departures() {
  std::lock_guard lock(mutex_);
  return departures_;
}

void SetSeries::WriteByte(std::uint8_t byte) {
  {
    std::lock_guard lock(mutex_);
    if (!present_) return;
    lastByteAt_ = timers_->Now();
    if (byte == kCarriageReturn) {
      switch (RadioSet::Classify(pcLine_)) {
        case LineKind::kRead:
          session_ = true;
          break;
        case LineKind::kProgram:
          session_ = programming_ = true;
          programmed_ = false;
          break;
        case LineKind::kEndOfProgramming:
          finSent_ = true;
          break;
        case LineKind::kIdentification:
          // Asked again after a session: the set is taken off the line.
          if (session_) leaving_ = true;
          break;
        default:
          break;
      }
      pcLine_.clear();
    } else if (byte != 0 && pcLine_.size() < 256) {
      pcLine_ += static_cast<char>(byte);
    }
    if (leaving_) {
      const Clock::Ms at = lastByteAt_ + kQuietMs;
      timers_->ScheduleAt(at, [this, at] { CheckQuiet(at); });
    }
  }
  radio_->WriteByte(byte);
}

bool SetSeries::WaitTransmitterEmpty() {
  {
    std::lock_guard lock(mutex_);
    if (!present_) return true;
  }
  return radio_->WaitTransmitterEmpty();
}

void SetSeries::SetRts(bool on) {
  {
    std::lock_guard lock(mutex_);
    // Kept even with no set present: Arrive gives this level to the next one.
    rts_ = on;
    if (!present_) return;
  }
  radio_->SetRts(on);
}

void SetSeries::DeliverDueEvents() {
  timers_->RunDue();
  radio_->DeliverDueEvents();
}

bool SetSeries::Cts() {
  timers_->RunDue();
  {
    std::lock_guard lock(mutex_);
    if (!present_) return false;
  }
  return radio_->Cts();
}

void SetSeries::ByteReceived(std::uint8_t byte) {
  {
    std::lock_guard lock(mutex_);
    if (!present_) return;
    if (byte == kLineFeed) {
      // Another answer leaves `programming_` set, and Arrive then brings the same set back.
      if (finSent_ && setLine_ + "\n" == RadioSet::kPositiveReply) {
        programmed_ = true;
        programming_ = false;
      }
      finSent_ = false;
      setLine_.clear();
    } else if (byte != kCarriageReturn && setLine_.size() < 256) {
      setLine_ += static_cast<char>(byte);
    }
  }
  std::lock_guard lock(deliveryMutex_);
  if (handler_) handler_->ByteReceived(byte);
}

void SetSeries::CtsChanged(bool cts) {
  {
    std::lock_guard lock(mutex_);
    if (!present_) return;
  }
  std::lock_guard lock(deliveryMutex_);
  if (handler_) handler_->CtsChanged(cts);
}

void SetSeries::CheckQuiet(Clock::Ms at) {
  bool ctsWasOn = false;
  {
    std::lock_guard lock(mutex_);
    // Each byte sent while leaving schedules its own check, and only full silence passes: with
    // bytes at 1000 and 1100 ms, the check at 1300 sees 200 and returns, the one at 1400 sees 300.
    if (!present_ || !leaving_ || at - lastByteAt_ < kQuietMs) return;
    present_ = false;
    ++departures_;
    timers_->ScheduleAt(at + kAbsentMs, [this] { Arrive(); });
  }
  // Asked with `mutex_` free, because Cts() runs the radio's due tasks and these can call
  // ByteReceived, which takes it.
  ctsWasOn = radio_->Cts();
  // The set's RTS/CTS answer goes with it.
  radio_->SetRts(false);
  // CtsChanged drops the radio's events once `present_` is false, so the driver is told of the
  // loss here.
  if (ctsWasOn) {
    std::lock_guard lock(deliveryMutex_);
    if (handler_) handler_->CtsChanged(false);
  }
}

void SetSeries::Arrive() {
  bool rts = false;
  {
    std::lock_guard lock(mutex_);
    // A set whose programming did not end well is plugged in again; any
    // other is followed by a new one.
    if (!programming_) radio_->ConnectAnotherSet(radio_->factoryImage());
    session_ = leaving_ = programming_ = programmed_ = finSent_ = false;
    pcLine_.clear();
    setLine_.clear();
    present_ = true;
    rts = rts_;
  }
  radio_->SetRts(rts);
}

}  // namespace px3::sim

#include "link/serial_port.h"

#include "platform/time/timer_slack.h"

namespace px3 {

namespace {
constexpr std::uint8_t kLineFeed = 0x0A;
}

SerialPort::SerialPort(SerialDevice& device, Clock& clock) : device_(device), clock_(clock) {
  descriptor_.transmitRing = &transmitRing_;
  descriptor_.receiveRing = &receiveRing_;
  ResetRing(transmitRing_);
  ResetRing(receiveRing_);
  transmitStalled_ = false;
  device_.SetRts(false);
  device_.SetEventHandler(this);
  descriptor_.lastCts = device_.Cts();
  // The handler is attached before CTS is sampled, so a change in between is not lost; seeing CTS
  // on twice is harmless because RTS is then already on.
  if (descriptor_.lastCts) CtsChanged(true);
}

SerialPort::~SerialPort() {
  device_.SetEventHandler(nullptr);
  device_.SetRts(false);
}

void SerialPort::ResetRing(RingBuffer& ring) {
  // What the line had sent by now is dropped with the rest, not taken
  // later as what comes after the reset.
  if (&ring == &receiveRing_) device_.DeliverDueEvents();
  ring.Clear();
  if (&ring == &receiveRing_) linesReceived_.store(0);
}

int SerialPort::linesReceived() {
  device_.DeliverDueEvents();
  return linesReceived_.load();
}

std::uint64_t SerialPort::bytesHeard() {
  device_.DeliverDueEvents();
  return bytesHeard_.load();
}

void SerialPort::LineTaken() {
  // The handler may add a line meanwhile: a failed exchange reloads the count and tries again, and
  // the count never drops below zero here.
  int lines = linesReceived_.load();
  while (lines > 0 && !linesReceived_.compare_exchange_weak(lines, lines - 1)) continue;
}

bool SerialPort::PutByte(RingBuffer& ring, std::uint8_t byte) {
  const bool stored = ring.Put(byte);
  // Counted after the byte is stored, so a reader that sees the line counted finds its line feed
  // in the ring, unless it was dropped.
  if (&ring == &receiveRing_ && byte == kLineFeed) linesReceived_.fetch_add(1);
  return !stored;
}

std::optional<std::uint8_t> SerialPort::GetByte(RingBuffer& ring) {
  // An empty receive ring is a fact about the line: the bytes due by now
  // are in it first.
  if (&ring == &receiveRing_ && ring.empty()) device_.DeliverDueEvents();
  for (;;) {
    std::optional<std::uint8_t> byte = ring.Take();
    if (!byte || *byte != 0) return byte;
  }
}

// Taking the byte freed its cell, so there is room if nothing was added since.
void SerialPort::UngetByte(RingBuffer& ring, std::uint8_t byte) { ring.PutFront(byte); }

bool SerialPort::rtsOn() const {
  std::lock_guard lock(modemMutex_);
  return rts_;
}

bool SerialPort::RtsBit() const { return rtsOn(); }

void SerialPort::SetRtsBit(bool on) {
  // The flag and the device's RTS change under one lock, so the handler cannot leave them
  // disagreeing.
  std::lock_guard lock(modemMutex_);
  rts_ = on;
  device_.SetRts(on);
}

void SerialPort::TransmitQueued() {
  const FineTimerSlack exactPauses;
  transmitStalled_ = false;
  // The far end answers RTS from where it stands now: a simulated set
  // first ends what it should have by then (the line it was sending).
  device_.DeliverDueEvents();
  SetRtsBit(true);
  Clock::Us pauseFrom = clock_.NowUs();
  std::optional<std::uint8_t> byte = GetByte(transmitRing_);
  while (byte) {
    clock_.SleepUntilUs(pauseFrom + kBytePauseUs);
    bool cts = device_.Cts();
    bool rts = RtsBit();
    if (!cts && rts) {
      clock_.Delay(kCtsPatience);
      cts = device_.Cts();
      rts = RtsBit();
    }
    if (!(cts && rts)) {
      UngetByte(transmitRing_, *byte);
      transmitStalled_ = true;
      break;
    }
    if (!device_.WaitTransmitterEmpty()) {
      // The line does not get its bytes out (a wedged adapter): stalled as
      // without CTS, so the caller retries until the user gives up.
      UngetByte(transmitRing_, *byte);
      transmitStalled_ = true;
      break;
    }
    device_.WriteByte(*byte);
    pauseFrom = clock_.NowUs();
    byte = GetByte(transmitRing_);
  }
  SetRtsBit(false);
}

void SerialPort::ByteReceived(std::uint8_t byte) {
  // Heard even when not taken: the link's watch for a silent set counts
  // from the last byte, without being woken for each one.
  lastHeardUs_.store(clock_.NowUs());
  bytesHeard_.fetch_add(1);
  if (!receiveEnabled_.load()) return;
  PutByte(receiveRing_, byte);
  if (byte == kLineFeed) clock_.Notify();
}

void SerialPort::CtsChanged(bool cts) {
  {
    std::lock_guard lock(modemMutex_);
    if (cts && !rts_) {
      receiveEnabled_.store(true);
      rts_ = true;
      device_.SetRts(true);
    } else if (!cts && rts_) {
      receiveEnabled_.store(false);
      rts_ = false;
      device_.SetRts(false);
    }
  }
  // Notified after the lock is released, so the woken thread need not wait for it.
  clock_.Notify();
}

}  // namespace px3

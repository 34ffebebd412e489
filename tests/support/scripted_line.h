#pragma once
// A serial line for tests of the link's driver and protocol, on the virtual
// clock: it records every byte written with the time and the modem lines,
// lets the test set CTS, and answers each complete line the PC sends (up to
// its CR) with what the test's responder returns, delivered a byte per
// millisecond.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial/serial_device.h"
#include "virtual_clock.h"

namespace px3::testing {

class ScriptedLine : public SerialDevice {
 public:
  struct Written {
    std::uint8_t byte;
    Clock::Ms at;
    bool rts;
    bool cts;
    Clock::Us atUs;       // the same moment to the microsecond
    Clock::Us rtsRoseUs;  // when RTS last came on before it
  };

  explicit ScriptedLine(VirtualClock& clock, bool cts = true) : clock_(clock), cts_(cts) {}

  void SetEventHandler(SerialEvents* handler) override { handler_ = handler; }
  void WriteByte(std::uint8_t byte) override {
    written_.push_back({byte, clock_.Now(), rts_, cts_, clock_.NowUs(), rtsRoseUs_});
    lastWriteUs_ = clock_.NowUs();
    if (byte != '\r') {
      current_ += static_cast<char>(byte);
      return;
    }
    lines_.push_back(current_);
    std::string line = std::move(current_);
    current_.clear();
    if (responder_) Send(responder_(line));
  }
  bool WaitTransmitterEmpty() override {
    if (transmitterWedged_) return false;
    if (!written_.empty()) clock_.WaitUntilUs(lastWriteUs_ + drainUs_, [] { return false; });
    return true;
  }
  void SetRts(bool on) override {
    if (on != rts_) rtsChanges_.push_back({clock_.Now(), on});
    if (on && !rts_) rtsRoseUs_ = clock_.NowUs();
    rts_ = on;
  }
  bool Cts() override { return cts_; }

  // A line whose bytes never leave: every wait for the transmitter fails.
  void SetTransmitterWedged(bool wedged) { transmitterWedged_ = wedged; }
  // A slow line: a byte takes this long to leave once written.
  void SetDrainTime(Clock::Us us) { drainUs_ = us; }
  // Changes CTS now and tells the driver at once, as its handler would hear.
  void SetCts(bool on) {
    cts_ = on;
    if (handler_) handler_->CtsChanged(on);
  }
  // Changes CTS at a later time.
  void SetCtsAt(Clock::Ms when, bool on) {
    clock_.ScheduleAt(when, [this, on] { SetCts(on); });
  }
  // Sends bytes to the PC, the first `delay` ms from now, then one a ms.
  void Send(const std::string& bytes, Clock::Ms delay = 1) {
    Clock::Ms at = clock_.Now() + delay;
    for (char c : bytes)
      clock_.ScheduleAt(at++, [this, c] {
        if (handler_) handler_->ByteReceived(static_cast<std::uint8_t>(c));
      });
  }
  // What to answer to each line the PC sends (without its CR).
  void SetResponder(std::function<std::string(const std::string&)> responder) {
    responder_ = std::move(responder);
  }

  bool rts() const { return rts_; }
  const std::vector<Written>& written() const { return written_; }
  std::string writtenText() const {
    std::string s;
    for (const Written& w : written_) s += static_cast<char>(w.byte);
    return s;
  }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::pair<Clock::Ms, bool>>& rtsChanges() const { return rtsChanges_; }

 private:
  VirtualClock& clock_;
  SerialEvents* handler_ = nullptr;
  bool cts_;
  bool rts_ = false;
  bool transmitterWedged_ = false;
  Clock::Us drainUs_ = 0;
  Clock::Us lastWriteUs_ = 0;
  Clock::Us rtsRoseUs_ = 0;
  std::string current_;
  std::vector<Written> written_;
  std::vector<std::string> lines_;
  std::vector<std::pair<Clock::Ms, bool>> rtsChanges_;
  std::function<std::string(const std::string&)> responder_;
};

}  // namespace px3::testing

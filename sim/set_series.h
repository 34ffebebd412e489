#pragma once
// A port of the bench that serves a series of simulated sets, as a
// technician plugs one after another in: the set on the line is a
// SimulatedRadio, and once a session with it is over (it was read or
// programmed, then the PC asks again whether a set is there, and then sends
// nothing for kQuietMs) it leaves the line. kAbsentMs later the next set answers: a new set with the factory
// programming, unless the programming of the one that left did not end
// well, in which case that same set is plugged in again.
//
// While no set is on the line, what the PC sends is lost and CTS is off.
// The faults are the port's: their counts go on from one set to the next.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/serial/serial_device.h"
#include "sim/scheduler.h"
#include "sim/simulated_radio.h"

namespace px3::sim {

class SetSeries : public SerialDevice, private SerialEvents {
 public:
  static constexpr Clock::Ms kQuietMs = 300;
  static constexpr Clock::Ms kAbsentMs = 2000;

  // `radio` is the first set; `timers` times the departures and arrivals.
  SetSeries(std::unique_ptr<SimulatedRadio> radio, std::unique_ptr<Scheduler> timers);
  ~SetSeries() override;
  SetSeries(const SetSeries&) = delete;
  SetSeries& operator=(const SetSeries&) = delete;

  void SetEventHandler(SerialEvents* handler) override;
  void WriteByte(std::uint8_t byte) override;
  [[nodiscard]] bool WaitTransmitterEmpty() override;
  void SetRts(bool on) override;
  bool Cts() override;
  // The departures and arrivals due by now, then the set's own events.
  void DeliverDueEvents() override;

  SimulatedRadio& radio() { return *radio_; }
  // How many sets have left the line so far.
  int departures();

 private:
  void ByteReceived(std::uint8_t byte) override;
  void CtsChanged(bool cts) override;
  // Scheduled work at `at`; each takes the lock itself.
  void CheckQuiet(Clock::Ms at);
  void Arrive();

  std::unique_ptr<SimulatedRadio> radio_;
  std::unique_ptr<Scheduler> timers_;

  std::mutex deliveryMutex_;  // held while the driver's handler runs
  SerialEvents* handler_ = nullptr;

  std::mutex mutex_;  // everything below
  bool present_ = true;
  bool rts_ = false;
  bool session_ = false;       // the set was read or programmed
  bool leaving_ = false;       // and identified again since: it is taken off
  bool programmed_ = false;    // a programming started and its end was confirmed
  bool programming_ = false;   // a programming started, its end not yet confirmed
  bool finSent_ = false;       // the end of programming awaits its answer
  Clock::Ms lastByteAt_ = 0;   // the PC's last byte
  std::string pcLine_;
  std::string setLine_;
  int departures_ = 0;
};

}  // namespace px3::sim

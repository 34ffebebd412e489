#pragma once
// A simulated radio set on the far end of a simulated serial line: a
// SerialDevice for the link's driver. Bytes take 1.04 ms each way (9600 baud,
// 10 bits a byte). The set raises CTS while it accepts a line (in answer to
// the PC's RTS) or sends one, and drops it otherwise; what it answers is
// RadioSet's.
//
// Its EEPROM lives in a file (RADIO.SIM in the program's working directory:
// 510 lines of one decimal byte, the layout of configuration files), written
// after every change, so what one run programs the next reads back. When the
// file is missing or unreadable the set holds its factory programming, read
// at start from the factory file (PROGDEF.PX3), or all 0xFF without one.
//
// Time comes from a Scheduler, to the microsecond: the virtual clock's
// events in tests, a timer thread under the real clock. Events reach the
// driver from that scheduler's work: on its thread, or inside the driver's
// own DeliverDueEvents and Cts() calls, which run the work due by then when
// the timer thread is late (a real set's bytes wait in the PC's UART
// whatever the PC's threads do). Never from inside any other call.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial/serial_device.h"
#include "sim/radio_faults.h"
#include "sim/radio_set.h"
#include "sim/scheduler.h"

namespace px3::sim {

struct RadioFiles {
  std::filesystem::path eeprom = "RADIO.SIM";
  std::filesystem::path factory = "PROGDEF.PX3";
};

struct RadioLogEntry {
  bool fromPc;
  std::string bytes;  // as on the line (a PC line without its CR)
  Clock::Ms at;       // when its last byte arrived
};

struct RadioStats {
  std::vector<RadioLogEntry> log;  // the latest lines both ways
  int bytesWithoutCts = 0;  // written by the PC while the set's CTS was off
  int bytesWithoutRts = 0;  // sent by the set while the PC's RTS was off
};

class SimulatedRadio : public SerialDevice {
 public:
  static constexpr std::int64_t kByteMicros = 1042;  // 10 bits at 9600 baud
  static constexpr std::size_t kLogLimit = 4096;

  SimulatedRadio(Clock& clock, std::unique_ptr<Scheduler> scheduler, RadioFiles files = {});
  ~SimulatedRadio() override;
  SimulatedRadio(const SimulatedRadio&) = delete;
  SimulatedRadio& operator=(const SimulatedRadio&) = delete;

  void SetEventHandler(SerialEvents* handler) override;
  void WriteByte(std::uint8_t byte) override;
  bool WaitTransmitterEmpty() override;
  void SetRts(bool on) override;
  bool Cts() override;
  void DeliverDueEvents() override;

  void AddFault(const Fault& fault);
  void ClearFaults();
  EepromImage eeprom();
  RadioStats stats();
  // Another set takes this one's place on the line (a port that serves a
  // series of sets): it holds `eeprom`, which is stored at once. The faults
  // and their counts stay the port's.
  void ConnectAnotherSet(const EepromImage& eeprom);
  // What a set restored to its factory programming holds.
  EepromImage factoryImage();
  // Why the EEPROM file could not be written the last time it failed
  // (French, naming the file); empty while every write has worked. The set
  // refused the change then.
  std::string storeProblem();

 private:
  using Micros = std::int64_t;

  static Clock::Ms AtMs(Micros us) { return (us + 999) / 1000; }
  Micros NowMicros() { return scheduler_->NowUs(); }

  // Work on the scheduler; each takes the lock itself.
  void ByteArrived(std::uint8_t byte, Micros at);
  void ApplyCts(bool on);
  void DeliverBytes(const std::string& bytes);
  void LineSent(Micros at);
  void HoldEnded(Micros at);

  // Called with the lock held. CTS changes take effect, and reach the
  // driver, as scheduled work.
  void ScheduleCts(Micros at, bool on);
  void StartHold(Micros at, Clock::Ms durationMs);
  void SendNext(Micros at);
  // One byte from the PC, taken as arrived at `at`.
  void TakeByte(std::uint8_t byte, Micros at);
  void Log(bool fromPc, std::string bytes, Micros at);

  Clock& clock_;
  std::unique_ptr<Scheduler> scheduler_;
  RadioFiles files_;

  std::mutex deliveryMutex_;  // held while the driver's handler runs
  SerialEvents* handler_ = nullptr;

  std::mutex mutex_;  // everything below
  FaultPlan faults_;
  RadioSet set_;
  std::string storeProblem_;
  bool rts_ = false;
  bool cts_ = false;
  bool ctsWanted_ = false;  // the value of the last change scheduled
  Micros lineFreeAt_ = 0;  // PC to set: when the last byte written arrives
  int arrivalsPending_ = 0;  // bytes from the PC scheduled to arrive
  std::string inbound_;
  bool answering_ = false;  // from a complete line until its answer is sent
  std::deque<OutgoingLine> outgoing_;
  Micros holdUntil_ = 0;  // CTS refused until then (a fault)
  bool holding_ = false;
  RadioStats stats_;
};

}  // namespace px3::sim

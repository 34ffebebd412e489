#pragma once
// The serial port of the host as a SerialDevice: a tty set raw to 9600 baud,
// 8 data bits, no parity, one stop bit, modem status ignored (CLOCAL) and no
// kernel flow control, since the link does RTS/CTS itself. The port is
// locked so that two programs cannot share it, and its settings are put back
// when the device is destroyed.
//
// A thread waits for received bytes (poll) and runs the driver's handler;
// a second one waits for CTS edges (TIOCMIWAIT), and where the driver counts
// CTS changes (TIOCGICOUNT) the count reveals pulses too short for the level
// to show. A third thread waits for the output to drain, so that the
// program's wait for it has a time limit. A line without modem lines, such
// as a pseudo-terminal, always gives CTS.
#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/serial/drain_worker.h"
#include "platform/serial/serial_device.h"

namespace px3 {

class PosixSerialDevice;

struct SerialOpenResult {
  enum Outcome {
    kOpened,
    kMissing,    // no such device
    kBusy,       // another program holds it
    kForbidden,  // the user may not open it
    kFailed,     // anything else, e.g. not a serial line
  };
  Outcome outcome = kFailed;
  std::unique_ptr<PosixSerialDevice> device;  // when opened
  std::string message;  // the alert text (CP437), when not opened
  std::string reason;   // the device and the system's reason, for logs
  std::string why;      // the system's reason alone (French)
};

// The alert text for an outcome, naming the device tried; `group` is the
// group owning the device file, named for a refused permission.
std::string SerialOpenMessage(SerialOpenResult::Outcome outcome, const std::string& device,
                              const std::string& group);

class PosixSerialDevice : public SerialDevice {
 public:
  // How long the reader waits for bytes still in the kernel before it
  // reports a falling CTS, so that the end of a line is not cut off by the
  // edge that follows it.
  static constexpr int kCtsDropGraceMs = 3;
  // How often the CTS level is read again, in case an edge fell between
  // two waits for edges.
  static constexpr int kCtsRecheckMs = 100;
  // How long after the last activity of the line (a byte either way, RTS or
  // CTS moving) the level is still read again; past it the reader sleeps
  // until the line moves. An edge can only be missed in the moment the edge
  // watcher re-arms after another one, so activity always comes just before.
  static constexpr std::int64_t kCtsBusyWindowMs = 250;

  // One character at 9600 baud 8N1: ten bits.
  static constexpr std::chrono::microseconds kCharacterTime{1042};
  // What a working line may need beyond the characters' own time to report
  // its output gone: the adapter's own buffer and a USB round trip or two.
  static constexpr std::chrono::milliseconds kDrainMargin{100};
  static constexpr std::size_t kAdapterSlackCharacters = 4;
  // How long the output of `pending` bytes may take to leave.
  static constexpr std::chrono::microseconds DrainLimit(std::size_t pending) {
    return kDrainMargin + kCharacterTime * static_cast<std::int64_t>(pending + kAdapterSlackCharacters);
  }

  // Bytes still in a UART's own buffer after the kernel has handed them
  // over, for the wait that needs no drain.
  static constexpr std::size_t kUartSlackCharacters = 2;

  static SerialOpenResult Open(const std::string& path);
  ~PosixSerialDevice() override;
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  void SetEventHandler(SerialEvents* handler) override;
  void WriteByte(std::uint8_t byte) override;
  bool WaitTransmitterEmpty() override;
  void SetRts(bool on) override;
  bool Cts() override;

  bool hasModemLines() const { return hasModemLines_; }

 private:
  PosixSerialDevice(int fd, const termios& saved, bool hasModemLines);
  void Start();
  void Stop();
  void ReadLoop();
  void ModemLoop();
  // Reads what the kernel holds and hands it to the handler; false when the
  // line is gone.
  bool Drain();
  // Reads CTS (and its change count) and reports what changed.
  void CheckCts();
  // Reports one CTS level; a falling one after the bytes still arriving.
  void ReportCts(bool cts);
  bool DrainOutput();
  void Wake(char why);
  // Notes that the line moved; wakes a reader that sleeps without rechecks.
  void NoteActivity();
  static std::int64_t NowMs();

  int fd_;
  termios saved_;
  bool hasModemLines_;
  bool lowLatencySet_ = false;
  int savedSerialFlags_ = 0;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;

  std::mutex handlerMutex_;  // held while the handler runs
  SerialEvents* handler_ = nullptr;
  bool deliveredCts_ = true;     // reader thread only, after Start
  bool ctsCounted_ = false;      // the driver counts CTS changes
  std::uint32_t ctsChangesTaken_ = 0;  // the count the reports account for

  std::size_t writtenSinceDrain_ = 0;  // the program's thread only
  std::chrono::steady_clock::time_point lastWrite_{};
  std::unique_ptr<DrainWorker> drainer_;
  bool outputStuck_ = false;  // output still waiting to leave at Stop

  std::atomic<std::int64_t> lastActivityMs_{0};
  std::atomic<bool> readerSleeps_{false};  // waiting with no recheck

  std::atomic<bool> stopping_{false};
  std::atomic<bool> ctsAlwaysOn_{false};
  std::mutex modemExitMutex_;
  std::condition_variable modemExited_;
  bool modemDone_ = false;
  std::thread reader_;
  std::thread modemWatcher_;
};

}  // namespace px3

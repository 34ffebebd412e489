#pragma once
// The serial line of the screens, opened when an exchange needs it. A line
// that was busy (another program held it) or missing when px3 started is
// tried again at the next need, so a port freed or plugged in later works
// without a restart; a line opened that way is given back when that need
// ends, for the other program to have again. A line open from the start
// stays open.
//
// The line is itself the device the conversation talks to: what is sent
// and asked goes to the line opened underneath, and its events come back,
// with the CTS of a line opened (or closed) meanwhile reported as a change,
// since no device reports an edge older than its opening.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/serial/serial_device.h"

namespace px3::set {

// What an opening of the line gives.
struct OpenedDevice {
  std::unique_ptr<SerialDevice> device;  // null when it could not be opened
  std::string problem = {};              // then the alert text (CP437), naming the device
  std::string reason = {};               // and the reason (French, UTF-8)
};

class SerialLine : public SerialDevice, private SerialEvents {
 public:
  using Opener = std::function<OpenedDevice()>;

  // `first` is the opening at start; `open` tries again.
  SerialLine(OpenedDevice first, Opener open);
  ~SerialLine() override;
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  bool isOpen() const { return device_ != nullptr; }
  // Why the last opening failed: the alert, and the reason; empty once open.
  const std::string& problem() const { return problem_; }
  const std::string& reason() const { return reason_; }

  // The line held open for an exchange: opened when it is not (problem()
  // then says why it could not be), closed again when the last Use ends if
  // a Use opened it.
  class Use {
   public:
    explicit Use(SerialLine& line);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    bool open() const { return line_.isOpen(); }

   private:
    SerialLine& line_;
  };

  // SerialDevice, on the line underneath. A line that is not open sends
  // nothing, shows no CTS, and has never emptied its transmitter.
  void SetEventHandler(SerialEvents* handler) override;
  void WriteByte(std::uint8_t byte) override;
  [[nodiscard]] bool WaitTransmitterEmpty() override;
  void SetRts(bool on) override;
  bool Cts() override;
  void DeliverDueEvents() override;

 private:
  void Open();
  void Close();
  // Tells the handler of a CTS that differs from the last one it was told.
  void ReportCts(bool cts);
  void ByteReceived(std::uint8_t byte) override;
  void CtsChanged(bool cts) override;

  Opener open_;
  std::unique_ptr<SerialDevice> device_;
  std::string problem_;
  std::string reason_;
  // What the line was last told (by the program, or by the handler on the
  // thread that delivers the device's events), given to a line opened later.
  std::atomic<bool> rts_{false};
  int uses_ = 0;
  bool openedByUse_ = false;
  std::mutex eventsMutex_;  // one event at a time, and none after the handler changes
  SerialEvents* handler_ = nullptr;
  bool lastCts_ = false;  // what the handler was last told, or the line showed before one
};

}  // namespace px3::set

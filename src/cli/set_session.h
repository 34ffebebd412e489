#pragma once
// One conversation with the radio set for a command of the command line:
// the line and the link over it, and what ends a wait early: the time
// allowed for the set to answer the connection, or a stop asked by the
// user (Ctrl-C), which the link sees as Esc.
#include <functional>
#include <memory>

#include "image/eeprom_image.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/clock.h"
#include "platform/serial_device.h"

namespace px3::cli {

enum class SetOutcome {
  kDone,
  kTimedOut,     // the set did not answer the connection in time
  kInterrupted,  // the user stopped the command
  kFailed,       // the set refused or stopped answering
};

class SetSession {
 public:
  // `stopRequested` is asked at every wait of the link; true ends the
  // exchange as Esc does on the screens.
  SetSession(SerialDevice& device, Clock& clock, std::function<bool()> stopRequested);
  SetSession(const SetSession&) = delete;
  SetSession& operator=(const SetSession&) = delete;

  // Repeats the identification until the set answers, for at most
  // `timeout` milliseconds.
  SetOutcome Connect(Clock::Ms timeout);
  // Reads the whole set into `into`; `into` changes only when the read
  // completed (every byte of the image); a read that ended with bytes
  // missing is kFailed, and link().lastRead() says which.
  SetOutcome Read(EepromImage& into);
  // Reads the set for a comparison: bytes the set did not send keep what
  // `into` held, and a read whose end came with bytes missing is kDone.
  SetOutcome ReadBack(EepromImage& into);
  // Sends `image` to the set. `endConfirmed` tells whether the set
  // confirmed the end of the programming.
  SetOutcome Program(const EepromImage& image, bool& endConfirmed);
  // Asks the set to restore its factory programming.
  SetOutcome RestoreFactory();

  SRecordLink& link() { return link_; }

 private:
  SetOutcome AfterExchange() const;
  bool EndWait() const;

  Clock& clock_;
  std::function<bool()> stopRequested_;
  Clock::Ms deadline_ = Clock::kForever;
  EepromImage image_{};  // what programming sends
  SerialPort port_;
  SRecordLink link_;
};

}  // namespace px3::cli

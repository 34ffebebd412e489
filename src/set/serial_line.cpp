/*
 * Stands between the conversation and a serial device that may come and go. Bytes and RTS go down
 * to device_ when there is one, events come up through this object to handler_, and a Use opens a
 * closed line for its lifetime. rts_ and lastCts_ outlive the device, so a reopened line gets the
 * RTS last asked for and the handler hears of a CTS that differs from before.
 */
#include "set/serial_line.h"

#include <utility>

namespace px3::set {

SerialLine::SerialLine(OpenedDevice first, Opener open)
    : open_(std::move(open)),
      device_(std::move(first.device)),
      problem_(device_ ? std::string() : std::move(first.problem)),
      reason_(device_ ? std::string() : std::move(first.reason)) {
  if (!device_) return;
  lastCts_ = device_->Cts();
  device_->SetEventHandler(this);
}

SerialLine::~SerialLine() {
  if (device_) device_->SetEventHandler(nullptr);
}

SerialLine::Use::Use(SerialLine& line) : line_(line) {
  // Only the first of nested Uses tries to open. A line already open leaves openedByUse_ false, so
  // the last Use does not close it.
  if (line_.uses_++ == 0 && !line_.isOpen()) {
    line_.Open();
    line_.openedByUse_ = line_.isOpen();
  }
}

SerialLine::Use::~Use() {
  if (--line_.uses_ == 0 && line_.openedByUse_) {
    line_.openedByUse_ = false;
    line_.Close();
  }
}

void SerialLine::Open() {
  if (!open_) return;
  OpenedDevice opened = open_();
  if (!opened.device) {
    problem_ = std::move(opened.problem);
    reason_ = std::move(opened.reason);
    return;
  }
  problem_.clear();
  reason_.clear();
  device_ = std::move(opened.device);
  device_->SetRts(rts_);
  device_->SetEventHandler(this);
  ReportCts(device_->Cts());
}

void SerialLine::Close() {
  if (!device_) return;
  // Goes to the device alone: rts_ keeps the program's last setting for the next Open.
  device_->SetRts(false);
  device_->SetEventHandler(nullptr);
  device_.reset();
  ReportCts(false);
}

void SerialLine::ReportCts(bool cts) {
  // The handler is called with this mutex held, so it must not call SetEventHandler, which locks
  // the same one.
  std::lock_guard<std::mutex> lock(eventsMutex_);
  if (cts == lastCts_) return;
  lastCts_ = cts;
  if (handler_) handler_->CtsChanged(cts);
}

void SerialLine::SetEventHandler(SerialEvents* handler) {
  std::lock_guard<std::mutex> lock(eventsMutex_);
  handler_ = handler;
}

void SerialLine::WriteByte(std::uint8_t byte) {
  if (device_) device_->WriteByte(byte);
}

bool SerialLine::WaitTransmitterEmpty() { return device_ && device_->WaitTransmitterEmpty(); }

void SerialLine::SetRts(bool on) {
  rts_ = on;
  if (device_) device_->SetRts(on);
}

bool SerialLine::Cts() { return device_ && device_->Cts(); }

void SerialLine::DeliverDueEvents() {
  if (device_) device_->DeliverDueEvents();
}

void SerialLine::ByteReceived(std::uint8_t byte) {
  std::lock_guard<std::mutex> lock(eventsMutex_);
  if (handler_) handler_->ByteReceived(byte);
}

void SerialLine::CtsChanged(bool cts) {
  std::lock_guard<std::mutex> lock(eventsMutex_);
  lastCts_ = cts;
  if (handler_) handler_->CtsChanged(cts);
}

}  // namespace px3::set

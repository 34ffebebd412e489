#include "sim/simulated_radio.h"

#include <optional>

#include "image/config_file.h"

namespace px3::sim {

namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;

EepromImage Blank() {
  EepromImage image;
  image.fill(0xFF);
  return image;
}

std::optional<EepromImage> ReadImage(const std::filesystem::path& path) {
  EepromImage image{};
  if (!ReadConfigFile(path, image).ok()) return std::nullopt;
  return image;
}

EepromImage FactoryImage(const RadioFiles& files) { return ReadImage(files.factory).value_or(Blank()); }

EepromImage StartImage(const RadioFiles& files) {
  if (std::optional<EepromImage> stored = ReadImage(files.eeprom)) return *stored;
  return FactoryImage(files);
}

}  // namespace

SimulatedRadio::SimulatedRadio(Clock& clock, std::unique_ptr<Scheduler> scheduler, RadioFiles files)
    : clock_(clock),
      scheduler_(std::move(scheduler)),
      files_(std::move(files)),
      set_(StartImage(files_), FactoryImage(files_), faults_, [this](const EepromImage& image) {
        // Called by the set, with the lock held.
        const FileWriteResult written = WriteConfigFile(files_.eeprom, image);
        if (!written.ok()) storeProblem_ = files_.eeprom.string() + " : " + written.reason;
        return written.ok();
      }) {}

SimulatedRadio::~SimulatedRadio() { scheduler_->Shutdown(); }

void SimulatedRadio::SetEventHandler(SerialEvents* handler) {
  std::lock_guard lock(deliveryMutex_);
  handler_ = handler;
}

void SimulatedRadio::AddFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_.Add(fault);
}

void SimulatedRadio::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.Clear();
}

std::string SimulatedRadio::storeProblem() {
  std::lock_guard lock(mutex_);
  return storeProblem_;
}

EepromImage SimulatedRadio::eeprom() {
  std::lock_guard lock(mutex_);
  return set_.eeprom();
}

void SimulatedRadio::ConnectAnotherSet(const EepromImage& eeprom) {
  std::lock_guard lock(mutex_);
  set_.Replace(eeprom);
}

EepromImage SimulatedRadio::factoryImage() {
  std::lock_guard lock(mutex_);
  return set_.factory();
}

RadioStats SimulatedRadio::stats() {
  std::lock_guard lock(mutex_);
  return stats_;
}

bool SimulatedRadio::Cts() {
  DeliverDueEvents();
  std::lock_guard lock(mutex_);
  return cts_;
}

void SimulatedRadio::DeliverDueEvents() { scheduler_->RunDue(); }

void SimulatedRadio::Log(bool fromPc, std::string bytes, Micros at) {
  if (stats_.log.size() >= kLogLimit) stats_.log.erase(stats_.log.begin());
  stats_.log.push_back({fromPc, std::move(bytes), AtMs(at)});
}

// PC to set -----------------------------------------------------------------

void SimulatedRadio::WriteByte(std::uint8_t byte) {
  std::lock_guard lock(mutex_);
  if (!cts_) ++stats_.bytesWithoutCts;
  const Micros arrival = std::max(NowMicros(), lineFreeAt_) + kByteMicros;
  lineFreeAt_ = arrival;
  // Only the end of a line makes the set act when it arrives. The bytes
  // before it are taken at once, with the time of their arrival (a CTS drop
  // they start is scheduled at it), so the set's timer does not wake for
  // each of them; behind a line end still on its way they wait their turn.
  if (byte != kCarriageReturn && arrivalsPending_ == 0) {
    TakeByte(byte, arrival);
    return;
  }
  ++arrivalsPending_;
  scheduler_->ScheduleAtUs(arrival, [this, byte, arrival] { ByteArrived(byte, arrival); });
}

bool SimulatedRadio::WaitTransmitterEmpty() {
  Micros freeAt;
  {
    std::lock_guard lock(mutex_);
    freeAt = lineFreeAt_;
  }
  clock_.WaitUntilUs(freeAt, [] { return false; });
  return true;
}

void SimulatedRadio::ByteArrived(std::uint8_t byte, Micros at) {
  std::lock_guard lock(mutex_);
  --arrivalsPending_;
  TakeByte(byte, at);
}

void SimulatedRadio::TakeByte(std::uint8_t byte, Micros at) {
  if (byte == 0) return;
  if (byte != kCarriageReturn) {
    inbound_ += static_cast<char>(byte);
    if (!holding_)
      if (std::optional<Fault> drop = faults_.StrikeReceivingCtsDrop(inbound_))
        StartHold(at, drop->durationMs);
    return;
  }
  std::string line = std::move(inbound_);
  inbound_.clear();
  Log(true, line, at);
  if (!answering_) ScheduleCts(at, false);  // the line is taken
  std::vector<OutgoingLine> answer = set_.HandleLine(line);
  if (answer.empty()) return;
  const bool wasAnswering = answering_;
  for (OutgoingLine& out : answer) outgoing_.push_back(std::move(out));
  if (!wasAnswering) {
    answering_ = true;
    SendNext(at);
  }
}

void SimulatedRadio::SetRts(bool on) {
  std::lock_guard lock(mutex_);
  if (on == rts_) return;
  rts_ = on;
  // While it answers, the set's CTS follows its own sending; while it takes
  // a line, a falling RTS changes nothing (the PC drops RTS between the
  // characters of a command, and its handler in answer to a lost CTS).
  if (answering_ || !on || holding_) return;
  const Micros now = NowMicros();
  if (inbound_.empty())
    if (std::optional<Fault> drop = faults_.StrikeReceivingCtsDrop(inbound_)) {
      StartHold(now, drop->durationMs);
      return;
    }
  ScheduleCts(now, true);
}

void SimulatedRadio::StartHold(Micros at, Clock::Ms durationMs) {
  holding_ = true;
  holdUntil_ = at + durationMs * 1000;
  ScheduleCts(at, false);
  scheduler_->ScheduleAtUs(holdUntil_, [this, until = holdUntil_] { HoldEnded(until); });
}

void SimulatedRadio::HoldEnded(Micros at) {
  std::lock_guard lock(mutex_);
  holding_ = false;
  if (!answering_ && rts_) ScheduleCts(at, true);
}

// Modem lines ---------------------------------------------------------------

void SimulatedRadio::ScheduleCts(Micros at, bool on) {
  if (on == ctsWanted_) return;
  ctsWanted_ = on;
  scheduler_->ScheduleAtUs(at, [this, on] { ApplyCts(on); });
}

void SimulatedRadio::ApplyCts(bool on) {
  {
    std::lock_guard lock(mutex_);
    if (cts_ == on) return;
    cts_ = on;
  }
  std::lock_guard delivery(deliveryMutex_);
  if (handler_) handler_->CtsChanged(on);
}

// Set to PC -----------------------------------------------------------------

void SimulatedRadio::SendNext(Micros at) {
  if (outgoing_.empty()) {
    answering_ = false;
    ScheduleCts(at, false);  // a PC that wants to send raises RTS again
    return;
  }
  OutgoingLine line = std::move(outgoing_.front());
  outgoing_.pop_front();
  Micros start = at;
  if (line.delayMs > 0) {
    ScheduleCts(at, false);
    start += line.delayMs * 1000;
  }
  ScheduleCts(start, true);

  std::string bytes;
  for (char c : line.bytes) {
    bytes += c;
    if (line.nulBytes) bytes += '\0';
  }
  const Micros byteTime = line.byteMicros > 0 ? line.byteMicros : kByteMicros;
  // The bytes reach the PC in runs, each when its last byte has arrived (a
  // serial port hands over what it holds): the line ends at the same time
  // as byte by byte, and the PC is not woken for every byte.
  Micros t = start;
  std::string run;
  const auto deliverRun = [&] {
    if (run.empty()) return;
    scheduler_->ScheduleAtUs(t, [this, bytes = std::move(run)] { DeliverBytes(bytes); });
    run.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (line.ctsDrop && i == static_cast<std::size_t>(line.ctsDrop->value)) {
      deliverRun();
      ScheduleCts(t, false);
      t += line.ctsDrop->durationMs * 1000;
      ScheduleCts(t, true);
    }
    t += byteTime;
    run += bytes[i];
  }
  deliverRun();
  Log(false, bytes, t);
  scheduler_->ScheduleAtUs(t, [this, t] { LineSent(t); });
}

void SimulatedRadio::DeliverBytes(const std::string& bytes) {
  {
    std::lock_guard lock(mutex_);
    if (!rts_) stats_.bytesWithoutRts += static_cast<int>(bytes.size());
  }
  std::lock_guard delivery(deliveryMutex_);
  if (handler_)
    for (char c : bytes) handler_->ByteReceived(static_cast<std::uint8_t>(c));
}

void SimulatedRadio::LineSent(Micros at) {
  std::lock_guard lock(mutex_);
  SendNext(at);
}

}  // namespace px3::sim

#include "link/srecord_link.h"

#include <algorithm>
#include <array>
#include <string>

#include "image/byte_ops.h"
#include "link/programmed_bytes.h"
#include "link/srecord_format.h"
#include "platform/time/timer_slack.h"

namespace px3 {

SRecordLink::SRecordLink(SerialPort& port, const EepromImage& image, LinkStop stop)
    : port_(port), clock_(port.clock()), image_(image), stop_(std::move(stop)) {}

bool SRecordLink::StopRequested() {
  if (!stopSeen_) stopSeen_ = stop_.stopRequested();
  return stopSeen_;
}

void SRecordLink::PollStop() {
  if (!StopRequested()) return;
  stopSeen_ = false;
  linkAborted_ = true;
}

void SRecordLink::StartSilenceWatch() {
  heardCount_ = port_.bytesHeard();
  heardAt_ = clock_.Now();
}

bool SRecordLink::SilenceExceeded() {
  if (!watchingSilence_ || silenceLimit_ == Clock::kForever) return false;
  // Bytes are not waited for one by one: the count restarts from the
  // moment the latest of them came.
  if (const std::uint64_t heard = port_.bytesHeard(); heard != heardCount_) {
    heardCount_ = heard;
    heardAt_ = std::max(heardAt_, Clock::CeilMs(port_.lastHeardAt()));
  }
  if (clock_.Now() < SilenceDeadline()) return false;
  SetLinkFailed(LinkFault::kSilence);
  return true;
}

Clock::Ms SRecordLink::SilenceDeadline() const {
  if (!watchingSilence_ || silenceLimit_ == Clock::kForever) return Clock::kForever;
  return heardAt_ + silenceLimit_;
}

void SRecordLink::WaitForLineOrStop() {
  // Woken at the deadline, the wait goes on to the new one if bytes came.
  const auto ready = [this] { return port_.lineReceived() || StopRequested(); };
  while (!SilenceExceeded())
    if (clock_.WaitUntil(SilenceDeadline(), ready)) return;
}

void SRecordLink::RetryStalledTransmission() {
  while (port_.transmitStalled() && !linkAborted_ && !SilenceExceeded()) {
    port_.ClearTransmitStalled();
    port_.TransmitQueued();
    PollStop();
  }
}

void SRecordLink::SendCommandLine(char type, std::string_view text) {
  const std::string line = BuildCommandLine(type, text);
  port_.ResetRing(port_.transmitRing());
  clock_.Delay(kLinePause);
  for (char c : line) {
    port_.PutByte(port_.transmitRing(), static_cast<std::uint8_t>(c));
    port_.TransmitQueued();
  }
  RetryStalledTransmission();
  commandSent_ = !port_.transmitStalled();
  if (commandSent_) StartSilenceWatch();  // the answer is awaited from now
}

void SRecordLink::SendDataRecord(std::size_t n, std::uint16_t address) {
  const std::string line = BuildDataRecord(image_, n, address);
  port_.ResetRing(port_.transmitRing());
  port_.ResetRing(port_.receiveRing());
  clock_.Delay(kLinePause);
  for (char c : line) port_.PutByte(port_.transmitRing(), static_cast<std::uint8_t>(c));
  port_.TransmitQueued();
  RetryStalledTransmission();
  if (port_.transmitStalled()) return;  // a stop, or the radio silent
  ++recordsSent_;
  StartSilenceWatch();
  // A negative reply does not end the wait: only a positive one, a stop or
  // the silence limit.
  bool ok = false;
  for (;;) {
    if (port_.lineReceived()) {
      port_.LineTaken();
      ok = ReadReply();
    }
    PollStop();
    if (ok || linkAborted_ || linkFailed_) return;
    WaitForLineOrStop();
  }
}

void SRecordLink::DropRestOfLine() {
  while (std::optional<std::uint8_t> c = port_.GetByte(port_.receiveRing()))
    if (*c == kLineFeed) return;
}

bool SRecordLink::ReadReply() {
  // A line that ends before its third character is negative; its line feed
  // ends the reply, so the next line is left whole.
  std::optional<std::uint8_t> c;
  for (int i = 0; i < 3; ++i) {
    c = port_.GetByte(port_.receiveRing());
    if (!c || *c == kLineFeed) return false;
  }
  const bool positive = *c == 'O';
  DropRestOfLine();
  return positive;
}

std::uint8_t SRecordLink::ReadHexByte() {
  std::string text;
  for (int i = 0; i < 2; ++i)
    if (std::optional<std::uint8_t> c = port_.GetByte(port_.receiveRing()))
      text += static_cast<char>(*c);
  return HexTextToByte(text);
}

void SRecordLink::RefuseRecord(ReadEnd why, std::uint32_t address) {
  SendCommandLine(kCommandType, kRefuseText);
  SetLinkFailed(LinkFault::kBadRecord);
  lastRead_ = {.end = why, .address = address};
}

void SRecordLink::ReceiveRecord(EepromImage& target) {
  std::string type;
  for (int i = 0; i < 2; ++i)
    if (std::optional<std::uint8_t> c = port_.GetByte(port_.receiveRing()))
      type += static_cast<char>(*c);

  if (type == "S9") {
    readEnded_ = true;
    DropRestOfLine();
    if (std::optional<ImageRange> missing = received_.FirstMissing()) {
      lastRead_ = {.end = ReadEnd::kBytesMissing,
                   .firstMissing = *missing,
                   .missingBytes = received_.MissingCount()};
    } else {
      lastRead_ = {.end = ReadEnd::kComplete};
      ReportProgress(kProgrammedByteCount);
    }
    return;
  }
  if (type != "S1") {
    RefuseRecord(ReadEnd::kNotARecord);
    return;
  }
  const std::uint8_t count = ReadHexByte();
  const std::uint8_t high = ReadHexByte();
  const std::uint8_t low = ReadHexByte();
  const std::size_t n = count >= 3 ? count - 3u : 0u;
  if (n > kMaxReceivedDataBytes) {
    DropRestOfLine();  // longer than a record can be: refused unread
    RefuseRecord(ReadEnd::kTooLong);
    return;
  }
  std::array<std::uint8_t, kMaxReceivedDataBytes> data{};
  for (std::size_t i = 0; i < n; ++i) data[i] = ReadHexByte();
  const std::uint8_t checksum = ReadHexByte();
  ReadHexByte();  // the two line-end characters
  const auto address = static_cast<std::uint16_t>(high << 8 | low);
  if (checksum != RecordChecksum(count, address, data.data(), n)) {
    RefuseRecord(ReadEnd::kBadChecksum);
    return;
  }
  const ReceivedBytes::Outcome taken = received_.Take(target, address, {data.data(), n});
  switch (taken.verdict) {
    case ReceivedBytes::Verdict::kTaken:
      ReportProgress(received_.ProgrammedReceived());
      SendCommandLine(kCommandType, kAcceptText);
      return;
    case ReceivedBytes::Verdict::kOutsideImage:
      RefuseRecord(ReadEnd::kOutsideImage, taken.address);
      return;
    case ReceivedBytes::Verdict::kConflict:
      RefuseRecord(ReadEnd::kConflict, taken.address);
      return;
  }
}

bool SRecordLink::AwaitFinalReply() {
  for (int i = 0; i < kFinalReplySteps; ++i) {
    if (stopEndsFinalWaits_) {
      // The step lasts its whole second unless a stop is asked.
      if (clock_.WaitUntil(clock_.Now() + kFinalReplyStep, [this] { return StopRequested(); })) {
        PollStop();
        return false;
      }
    } else {
      clock_.Delay(kFinalReplyStep);
    }
    if (TakePositiveReply()) return true;
  }
  return false;
}

bool SRecordLink::TakeRequiredReply() {
  const bool positive = ReadReply();
  const bool complete = port_.lineReceived();
  if (!positive || !complete) {
    SetLinkFailed(complete ? LinkFault::kNegativeReply : LinkFault::kNoReply);
    return false;
  }
  port_.LineTaken();
  return true;
}

// Watches the radio's silence for the life of an exchange.
class SRecordLink::SilenceWatch {
 public:
  explicit SilenceWatch(SRecordLink& link) : link_(link) {
    link_.watchingSilence_ = true;
    link_.StartSilenceWatch();
  }
  ~SilenceWatch() { link_.watchingSilence_ = false; }
  SilenceWatch(const SilenceWatch&) = delete;
  SilenceWatch& operator=(const SilenceWatch&) = delete;

 private:
  SRecordLink& link_;
};

void SRecordLink::ReportProgress(std::size_t bytesDone) {
  if (progress_) progress_(bytesDone);
}

bool SRecordLink::ProgramRadio() {
  // Every wait of an exchange ends as close to its moment as the kernel
  // can: the line pauses, the fixed waits and the reply windows, not only
  // the pauses between bytes; 50 us of default slack on each adds up.
  const FineTimerSlack exactWaits;
  recordsSent_ = 0;
  const SilenceWatch watch(*this);
  // What an earlier, abandoned exchange left on the line is not the answer.
  port_.ResetRing(port_.receiveRing());
  SendCommandLine(kCommandType, kProgramText);
  if (linkAborted_ || linkFailed_) return false;
  clock_.Delay(kProgramReplyWait);
  if (!TakeRequiredReply()) return false;

  // After a stop nothing more is sent: no further record and no "FIN",
  // which would close a programming the user abandoned.
  std::size_t sent = 0;
  const auto send = [&](std::size_t n, std::uint16_t address) {
    if (linkAborted_ || linkFailed_) return;
    SendDataRecord(n, address);
    if (linkAborted_ || linkFailed_) return;
    sent += n;
    ReportProgress(sent);
  };
  send(8, kAccessCodeBytes.first);
  for (std::uint16_t k = 0; k < 30; ++k)
    send(16, static_cast<std::uint16_t>(kConfigurationBytes.first + 16 * k));
  send(10, 0xB7F3);
  if (linkAborted_ || linkFailed_) return false;
  SendCommandLine(kEndOfProgrammingType, kEndOfProgrammingText);
  if (linkAborted_ || linkFailed_) return false;
  return AwaitFinalReply();
}

ReadResult SRecordLink::ReadRadio(EepromImage& target) {
  const FineTimerSlack exactWaits;  // as for a programming
  received_ = ReceivedBytes{};
  readEnded_ = false;
  lastRead_ = {.end = ReadEnd::kNoAnswer};
  const SilenceWatch watch(*this);
  const auto ended = [this] {
    if (linkAborted_ && !linkFailed_) lastRead_ = {.end = ReadEnd::kAborted};
    return lastRead_;
  };
  SendCommandLine(kCommandType, kReadText);
  if (linkAborted_ || linkFailed_) return ended();
  clock_.Delay(kReadReplyWait);
  if (!TakeRequiredReply()) return ended();
  while (!readEnded_ && !linkAborted_ && !linkFailed_) {
    if (port_.lineReceived()) {
      port_.LineTaken();
      ReceiveRecord(target);
    }
    PollStop();
    if (readEnded_ || linkAborted_ || linkFailed_) break;
    WaitForLineOrStop();
  }
  // A stop at the end of a read that went well still abandons it; a refused
  // record keeps its reason, and a set that fell silent is kNoAnswer.
  return ended();
}

bool SRecordLink::TakePositiveReply() {
  while (port_.lineReceived()) {
    port_.LineTaken();
    if (ReadReply()) return true;
  }
  return false;
}

bool SRecordLink::IdentifyRadio() {
  const FineTimerSlack exactWaits;  // as for a programming
  linkAborted_ = false;
  port_.ResetRing(port_.receiveRing());
  const Clock::Ms start = clock_.Now();
  bool connected = false;
  do {
    const Clock::Ms attempt = clock_.Now();
    SendCommandLine(kCommandType, kIdentificationText);
    if (!linkAborted_) {
      clock_.Delay(kIdentifyReplyWait);
      // Answers to earlier identifications may wait before this one.
      connected = TakePositiveReply();
      if (!connected && clock_.Now() - start >= kIdentifyPatience) {
        // A late answer or a stop ends the pause before the next line.
        clock_.WaitUntil(attempt + kIdentifyIdlePeriod,
                         [this] { return port_.lineReceived() || StopRequested(); });
        connected = TakePositiveReply();
      }
    }
    PollStop();
  } while (!connected && !linkAborted_);
  return !linkAborted_;
}

bool SRecordLink::RequestFactoryProgramming() {
  const FineTimerSlack exactWaits;  // as for a programming
  // What an earlier, abandoned exchange left on the line is not the answer.
  port_.ResetRing(port_.receiveRing());
  SendCommandLine(kCommandType, kFactoryText);
  if (linkAborted_) return false;
  return AwaitFinalReply();
}

}  // namespace px3

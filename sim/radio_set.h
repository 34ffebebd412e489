#pragma once
// The simulated radio's programming interface, line by line: what it answers
// to each line the PC sends and what it does with its EEPROM. Timing and the
// modem lines are SimulatedRadio's.
//
// Its lines: "S0OK" LF (positive) and "S0NOOK" LF (negative) as replies; a
// read sends the whole EEPROM as S1 records of 16 bytes (the last of 14),
// each ended by CR LF and sent once the PC has answered the one before with
// "OK" (a "NOOK" ends the read), then "S9030000FC" CR LF. Its faults can
// leave a record out, end the read early or send a record at another
// address.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/eeprom_image.h"
#include "sim/radio_faults.h"

namespace px3::sim {

struct OutgoingLine {
  std::string bytes;  // as sent, line end included
  LineKind kind;
  Clock::Ms delayMs = 0;  // pause before it, after what came before
  bool nulBytes = false;
  std::optional<Fault> ctsDrop;
  std::int64_t byteMicros = 0;  // time a byte takes on the line; 0 for 9600 baud
};

class RadioSet {
 public:
  static constexpr std::string_view kPositiveReply = "S0OK\n";
  static constexpr std::string_view kNegativeReply = "S0NOOK\n";
  static constexpr std::string_view kEndOfRead = "S9030000FC\r\n";
  static constexpr std::size_t kReadRecordBytes = 16;
  // Time the set takes to close a programming and to restore its factory
  // programming before it answers.
  static constexpr Clock::Ms kEndOfProgrammingDelay = 150;
  static constexpr Clock::Ms kFactoryDelay = 500;

  // `store` is called with the EEPROM after every change, and says whether
  // it was kept. A change that could not be kept is undone, as by a set
  // whose memory failed: a programming's records are still taken on the
  // line, but its end is answered negatively, and so is a factory request,
  // so that the PC is never told that a programming holds when it does not.
  RadioSet(const EepromImage& eeprom, const EepromImage& factory, FaultPlan& faults,
           std::function<bool(const EepromImage&)> store);

  // A line received from the PC, without its CR; returns what the set sends
  // in answer, in order.
  std::vector<OutgoingLine> HandleLine(std::string_view line);

  const EepromImage& eeprom() const { return eeprom_; }
  const EepromImage& factory() const { return factory_; }
  // Another set in this one's place: it holds `eeprom` (stored at once) and
  // is in the middle of no exchange.
  void Replace(const EepromImage& eeprom);
  static LineKind Classify(std::string_view line);

 private:
  enum class Mode { kIdle, kProgramming, kReading };

  OutgoingLine Emit(std::string bytes, LineKind kind, Clock::Ms delay = 0);
  OutgoingLine Reply(bool positive, Clock::Ms delay = 0);
  OutgoingLine ReadRecord(std::size_t number);
  // The next line of a read: a record, or the end once every record is
  // sent (or when a fault ends the read early).
  OutgoingLine NextReadLine();
  bool StoreRecord(std::string_view line);
  std::vector<OutgoingLine> Answer(LineKind kind, std::string_view line, bool negative);

  EepromImage eeprom_;
  EepromImage factory_;
  FaultPlan& faults_;
  // Keeps `changed` as the EEPROM when the store takes it; false otherwise.
  bool Keep(const EepromImage& changed);
  std::function<bool(const EepromImage&)> store_;
  Mode mode_ = Mode::kIdle;
  bool lostRecord_ = false;  // a record of this programming could not be kept
  std::size_t nextRecord_ = 0;
};

}  // namespace px3::sim

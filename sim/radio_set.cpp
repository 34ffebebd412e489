/*
 * Answers the PC's lines one at a time, with a mode (idle, programming or reading) as the memory
 * between them. HandleLine classifies a line and counts it against the receiving faults, then
 * Answer moves the mode and builds the reply. Data records reach the EEPROM through StoreRecord
 * and Keep; a read goes the other way, one NextReadLine per acknowledgement. What is sent passes
 * through Emit, which attaches the sending faults. Nothing here takes a lock, so the caller must
 * not let two calls overlap.
 */
#include "sim/radio_set.h"

#include <algorithm>

#include "link/srecord_format.h"

namespace px3::sim {

namespace {

// Lower-case digits give nullopt, so a data record written with "a" for "A" is refused.
std::optional<unsigned> HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

// The bytes of a text of upper-case hexadecimal pairs, or nullopt.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text) {
  // An odd length cannot be pairs. An empty text passes and gives no bytes, which StoreRecord's
  // size check then refuses.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::optional<unsigned> high = HexValue(text[i]);
    std::optional<unsigned> low = HexValue(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

std::string Command(char type, std::string_view text) {
  std::string line = "S";
  line += type;
  line += text;
  return line;
}

}  // namespace

// lostRecord_ can stay as it is: it counts only at the end of a programming, and the start of one
// clears it.
void RadioSet::Replace(const EepromImage& eeprom) {
  eeprom_ = eeprom;
  mode_ = Mode::kIdle;
  nextRecord_ = 0;
  store_(eeprom_);
}

// `faults` is kept by reference and must outlive the set. `store` is not called here, only on
// later changes.
RadioSet::RadioSet(const EepromImage& eeprom, const EepromImage& factory, FaultPlan& faults,
                   std::function<bool(const EepromImage&)> store)
    : eeprom_(eeprom), factory_(factory), faults_(faults), store_(std::move(store)) {}

LineKind RadioSet::Classify(std::string_view line) {
  // The prefix alone decides, so a damaged S1 line still counts as a data record and is refused in
  // StoreRecord. The other kinds need an exact match: one stray character makes the line kOther.
  if (line.substr(0, 2) == "S1") return LineKind::kDataRecord;
  if (line == Command(kCommandType, kIdentificationText)) return LineKind::kIdentification;
  if (line == Command(kCommandType, kProgramText)) return LineKind::kProgram;
  if (line == Command(kEndOfProgrammingType, kEndOfProgrammingText))
    return LineKind::kEndOfProgramming;
  if (line == Command(kCommandType, kReadText)) return LineKind::kRead;
  if (line == Command(kCommandType, kFactoryText)) return LineKind::kFactory;
  if (line == Command(kCommandType, kAcceptText) || line == Command(kCommandType, kRefuseText))
    return LineKind::kAcknowledgement;
  return LineKind::kOther;
}

// Must run once per line sent, since each call counts an occurrence for the three sending faults.
OutgoingLine RadioSet::Emit(std::string bytes, LineKind kind, Clock::Ms delay) {
  OutgoingLine out{std::move(bytes), kind, delay, false, std::nullopt};
  out.nulBytes = faults_.Strike(FaultKind::kNulBytes, kind).has_value();
  out.ctsDrop = faults_.Strike(FaultKind::kCtsDropSending, kind);
  // At least 1, because a byteMicros of 0 means the normal speed and would cancel the fault.
  if (std::optional<Fault> fast = faults_.Strike(FaultKind::kFastSending, kind))
    out.byteMicros = std::max(fast->value, 1);
  return out;
}

OutgoingLine RadioSet::Reply(bool positive, Clock::Ms delay) {
  return Emit(std::string(positive ? kPositiveReply : kNegativeReply), LineKind::kReply, delay);
}

OutgoingLine RadioSet::ReadRecord(std::size_t number) {
  std::size_t first = number * kReadRecordBytes;
  // With 510 bytes, record 31 starts at 496 and holds the remaining 14. `number` must be below 32,
  // or the subtraction wraps.
  std::size_t n = std::min(kReadRecordBytes, kImageSize - first);
  auto address = static_cast<std::uint16_t>(kImageBaseAddress + first);
  const bool badChecksum = faults_.Strike(FaultKind::kBadChecksum, LineKind::kReadRecord).has_value();
  if (faults_.Strike(FaultKind::kLongRecord, LineKind::kReadRecord)) n = 18;
  if (std::optional<Fault> f = faults_.Strike(FaultKind::kOutsideAddress, LineKind::kReadRecord))
    address = static_cast<std::uint16_t>(f->value);

  std::vector<std::uint8_t> data(n);
  // The modulo matters when the long-record fault strikes near the end: 496 + 18 is 514, so the
  // last four bytes come from the start of the image.
  for (std::size_t i = 0; i < n; ++i) data[i] = eeprom_[(first + i) % kImageSize];
  // The count covers two address bytes and the checksum besides the data: 16 + 3 = 19, sent as
  // "13". The checksum is taken after the address and length faults, so those records still carry
  // a matching one.
  const auto count = static_cast<std::uint8_t>(n + 3);
  std::uint8_t checksum = RecordChecksum(count, address, data.data(), n);
  if (badChecksum) checksum = static_cast<std::uint8_t>(checksum + 1);

  std::string line = "S1" + HexByte(count) + HexByte(static_cast<std::uint8_t>(address >> 8)) +
                     HexByte(static_cast<std::uint8_t>(address & 0xFF));
  for (std::uint8_t byte : data) line += HexByte(byte);
  line += HexByte(checksum);
  line += "\r\n";
  return Emit(std::move(line), LineKind::kReadRecord);
}

OutgoingLine RadioSet::NextReadLine() {
  // Each record's place counts as one read-record line for the faults that
  // leave it out or end the read there.
  while (nextRecord_ * kReadRecordBytes < kImageSize) {
    // Tested before nextRecord_ moves on; a skipped record has already used up its number, so the
    // loop tries the next one, or falls through to the end line after the last.
    if (faults_.Strike(FaultKind::kEarlyEnd, LineKind::kReadRecord)) break;
    const std::size_t number = nextRecord_++;
    if (faults_.Strike(FaultKind::kSkippedRecord, LineKind::kReadRecord)) continue;
    return ReadRecord(number);
  }
  mode_ = Mode::kIdle;
  return Emit(std::string(kEndOfRead), LineKind::kReadEnd);
}

bool RadioSet::StoreRecord(std::string_view line) {
  std::optional<std::vector<std::uint8_t>> bytes = HexBytes(line.substr(2));
  // The shortest record is count, two address bytes and checksum. The count leaves itself out: a
  // count of 19 needs 20 bytes.
  if (!bytes || bytes->size() < 4 || (*bytes)[0] + 1u != bytes->size()) return false;
  const std::uint8_t count = (*bytes)[0];
  const auto address = static_cast<std::uint16_t>((*bytes)[1] << 8 | (*bytes)[2]);
  const std::size_t n = count - 3u;
  const std::uint8_t* data = bytes->data() + 3;
  if (bytes->back() != RecordChecksum(count, address, data, n)) return false;
  // Both ends are checked, in 32 bits so that a record near 0xFFFF cannot wrap round into the
  // image.
  if (!AddressInImage(address) || !AddressInImage(address + static_cast<std::uint32_t>(n) - 1))
    return false;
  EepromImage changed = eeprom_;
  for (std::size_t i = 0; i < n; ++i) changed[ImageIndex(address) + i] = data[i];
  if (!Keep(changed)) lostRecord_ = true;
  return true;
}

bool RadioSet::Keep(const EepromImage& changed) {
  // The store comes first, so a failure leaves eeprom_ untouched.
  if (!store_(changed)) return false;
  eeprom_ = changed;
  return true;
}

std::vector<OutgoingLine> RadioSet::HandleLine(std::string_view line) {
  const LineKind kind = Classify(line);
  // All three faults are struck before any return, so that each counts this line even when another
  // one silences it.
  const bool silent = faults_.Strike(FaultKind::kNoAnswer, kind).has_value();
  const std::optional<Fault> late = faults_.Strike(FaultKind::kLateAnswer, kind);
  const bool negative = faults_.Strike(FaultKind::kNegativeAnswer, kind).has_value();
  if (silent) return {};  // as if the line had never arrived
  std::vector<OutgoingLine> out = Answer(kind, line, negative);
  // Only the first line is delayed; those behind it follow in sequence.
  if (late && !out.empty()) out.front().delayMs += late->value;
  return out;
}

std::vector<OutgoingLine> RadioSet::Answer(LineKind kind, std::string_view line, bool negative) {
  switch (kind) {
    case LineKind::kIdentification:
      mode_ = Mode::kIdle;
      return {Reply(!negative)};
    case LineKind::kProgram:
      mode_ = negative ? Mode::kIdle : Mode::kProgramming;
      lostRecord_ = false;
      return {Reply(!negative)};
    case LineKind::kDataRecord:
      // A refused record leaves the mode alone, so the PC can send it again. Outside a
      // programming, or under a negative fault, the record is not even parsed.
      return {Reply(!negative && mode_ == Mode::kProgramming && StoreRecord(line))};
    case LineKind::kEndOfProgramming: {
      const bool wasProgramming = mode_ == Mode::kProgramming;
      mode_ = Mode::kIdle;
      return {Reply(!negative && wasProgramming && !lostRecord_, kEndOfProgrammingDelay)};
    }
    case LineKind::kRead:
      if (negative) {
        mode_ = Mode::kIdle;
        return {Reply(false)};
      }
      mode_ = Mode::kReading;
      nextRecord_ = 0;
      // The first record follows the reply without waiting for an acknowledgement. Braces evaluate
      // left to right, so the reply's faults are counted first.
      return {Reply(true), NextReadLine()};
    case LineKind::kFactory:
      mode_ = Mode::kIdle;
      return {Reply(!negative && Keep(factory_), kFactoryDelay)};
    case LineKind::kAcknowledgement:
      if (mode_ != Mode::kReading) return {Reply(false)};
      if (line != Command(kCommandType, kAcceptText)) {
        mode_ = Mode::kIdle;  // a refused record ends the read
        return {};
      }
      return {NextReadLine()};
    default:
      // An unknown line also abandons a programming: later records and the end line are refused
      // until a new start.
      mode_ = Mode::kIdle;
      return {Reply(false)};
  }
}

}  // namespace px3::sim

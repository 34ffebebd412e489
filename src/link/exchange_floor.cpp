#include "link/exchange_floor.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "image/eeprom_image.h"
#include "link/serial_port.h"
#include "link/srecord_format.h"
#include "link/srecord_link.h"

namespace px3 {
namespace {

// One byte at 9600 baud, 10 bits.
constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;
// The set's positive answer ("S0OK" and its line end), the end of a read
// ("S9030000FC" and CR LF), and its records of at most 16 bytes.
constexpr std::size_t kReplyBytes = 5;
constexpr std::size_t kReadEndBytes = 12;
constexpr std::size_t kReadRecordBytes = 16;

// Putting a line of `bytes` (its CR included) on the line.
double SendMs(std::size_t bytes) {
  return static_cast<double>(SRecordLink::kLinePause) +
         static_cast<double>(SerialPort::kBytePause) * static_cast<double>(bytes);
}
// An S1 record of n data bytes: "S1", count, address, data, checksum, the
// end of its line.
constexpr std::size_t RecordBytes(std::size_t n, std::size_t lineEnd) {
  return 2 + 2 + 4 + 2 * n + 2 + lineEnd;
}
double AnswerMs(std::size_t bytes) { return kByteMs * static_cast<double>(bytes); }

}  // namespace

ExchangeFloor LinkExchangeFloor() {
  ExchangeFloor floor;
  // A read: "LECTURE", answered and followed by the first record; each
  // record taken with "OK", which the next record (or the end) answers.
  const std::size_t records = (kImageSize + kReadRecordBytes - 1) / kReadRecordBytes;
  const std::size_t lastBytes = kImageSize - (records - 1) * kReadRecordBytes;
  const auto recordAnswer = [&](std::size_t number) {
    return AnswerMs(RecordBytes(number + 1 == records ? lastBytes : kReadRecordBytes, 2));
  };
  floor.readMs = SendMs(BuildCommandLine(kCommandType, kReadText).size()) +
                 std::max<double>(static_cast<double>(SRecordLink::kReadReplyWait),
                                  AnswerMs(kReplyBytes) + recordAnswer(0));
  const std::size_t acknowledgement = BuildCommandLine(kCommandType, kAcceptText).size();
  for (std::size_t i = 0; i < records; ++i)
    floor.readMs += SendMs(acknowledgement) +
                    (i + 1 < records ? recordAnswer(i + 1) : AnswerMs(kReadEndBytes));
  // A programming: "PROG", the data records as the link sends them (the
  // access code, 30 of 16 bytes, the last 10), each answered, then "FIN"
  // and the first step of its wait.
  floor.programMs = SendMs(BuildCommandLine(kCommandType, kProgramText).size()) +
                    static_cast<double>(SRecordLink::kProgramReplyWait);
  const auto record = [&](std::size_t n) {
    floor.programMs += SendMs(RecordBytes(n, 1)) + AnswerMs(kReplyBytes);
  };
  record(8);
  for (int k = 0; k < 30; ++k) record(16);
  record(10);
  floor.programMs += SendMs(BuildCommandLine(kEndOfProgrammingType, kEndOfProgrammingText).size()) +
                     static_cast<double>(SRecordLink::kFinalReplyStep);
  return floor;
}

}  // namespace px3

#pragma once
// Faults the simulated radio can be told to make, for tests of the link.
// Each fault names a kind of line and which occurrence of it (1 for the
// first, 0 for every one).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/time/clock.h"

namespace px3::sim {

// Lines of the link, as the radio tells them apart.
enum class LineKind {
  kAny,
  // Sent by the PC.
  kIdentification,  // "S0vaDUZ V2.01"
  kProgram,         // "S0PROG"
  kDataRecord,      // "S1..."
  kEndOfProgramming,  // "S9FIN"
  kRead,            // "S0LECTURE"
  kFactory,         // "S0PROGDEF"
  kAcknowledgement, // "S0OK" / "S0NOOK" during a read
  kOther,
  // Sent by the radio.
  kReply,
  kReadRecord,      // an S1 record of a read
  kReadEnd,         // the "S9" line
};

enum class FaultKind {
  // On a line the radio receives:
  kNoAnswer,        // the line is not answered
  kLateAnswer,      // answered `value` ms later than usual
  kNegativeAnswer,  // answered negatively
  kCtsDropReceiving,  // after `value` bytes of the line, CTS off for `durationMs`
                      // (value 0: CTS refused when the line starts); only
                      // kAny and kDataRecord can be told apart that early
  // On a line the radio sends:
  kBadChecksum,     // a read record whose checksum is one off
  kLongRecord,      // a read record with 18 data bytes
  kOutsideAddress,  // a read record addressed at `value`
  kSkippedRecord,   // a read record not sent: the next one comes in its place
  kEarlyEnd,        // the end line of a read sent in place of a read record
  kNulBytes,        // a NUL byte after every byte of the line
  kCtsDropSending,  // after `value` bytes, CTS off for `durationMs`, then the rest
  kFastSending,     // the line's bytes `value` microseconds apart, back to back
                    // with the line before (a set on a faster line, or an
                    // adapter handing over what it held at once)
};

struct Fault {
  FaultKind kind;
  LineKind line = LineKind::kAny;
  int nth = 0;  // which occurrence of `line`, from 1; 0 for every one
  int value = 0;
  Clock::Ms durationMs = 0;
  bool operator==(const Fault&) const = default;
};

// The faults in force and how many lines of their kind each has seen.
class FaultPlan {
 public:
  void Add(const Fault& fault) { faults_.push_back({fault, 0}); }
  void Clear() { faults_.clear(); }

  // Call once per line of `line` kind for each fault kind that applies to it:
  // counts the occurrence and returns the fault when it strikes this one.
  std::optional<Fault> Strike(FaultKind kind, LineKind line);
  // The receiving-side CTS drop for a line of which `received` bytes have
  // arrived so far (called after every byte, and with no byte at its start).
  std::optional<Fault> StrikeReceivingCtsDrop(std::string_view received);

 private:
  struct Entry {
    Fault fault;
    int seen;
  };
  std::optional<Fault> Count(Entry& entry);

  std::vector<Entry> faults_;
};

}  // namespace px3::sim

/*
 * Reads fault descriptions into Fault values, all or nothing. The text is cut at commas and
 * blanks, and each piece goes to ParseEntry, which peels optional parts off its right end and
 * looks the words up in two constant tables. The first piece that cannot be read empties the list
 * and is returned as the error, so `error` has to be tested before `faults` is used.
 */
#include "sim/fault_setting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace px3::sim {

namespace {

struct KindName {
  std::string_view name;
  FaultKind kind;
  bool takesValue;
  bool takesDuration;
  int base;
};

// The size must match the rows: a spare row would have an empty name, and an entry such as "@fin",
// whose kind is empty, would match it.
constexpr std::array<KindName, 12> kKinds{{
    {"silent", FaultKind::kNoAnswer, false, false, 10},
    {"late", FaultKind::kLateAnswer, true, false, 10},
    {"negative", FaultKind::kNegativeAnswer, false, false, 10},
    {"cts-receiving", FaultKind::kCtsDropReceiving, true, true, 10},
    {"checksum", FaultKind::kBadChecksum, false, false, 10},
    {"long", FaultKind::kLongRecord, false, false, 10},
    {"address", FaultKind::kOutsideAddress, true, false, 16},
    {"skip", FaultKind::kSkippedRecord, false, false, 10},
    {"early-end", FaultKind::kEarlyEnd, false, false, 10},
    {"nul", FaultKind::kNulBytes, false, false, 10},
    {"cts-sending", FaultKind::kCtsDropSending, true, true, 10},
    {"fast", FaultKind::kFastSending, true, false, 10},
}};

constexpr std::array<std::pair<std::string_view, LineKind>, 10> kLines{{
    {"identification", LineKind::kIdentification},
    {"prog", LineKind::kProgram},
    {"record", LineKind::kDataRecord},
    {"fin", LineKind::kEndOfProgramming},
    {"lecture", LineKind::kRead},
    {"progdef", LineKind::kFactory},
    {"ack", LineKind::kAcknowledgement},
    {"reply", LineKind::kReply},
    {"read-record", LineKind::kReadRecord},
    {"read-end", LineKind::kReadEnd},
}};

// A whole non-negative number of `text` in `base`, below a million, in
// digits alone (no sign: "-0" is no number here).
std::optional<int> Number(std::string_view text, int base) {
  if (text.empty() || text.front() == '-') return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that is no digit of `base`, so `at` must reach the
  // end: "12x" is refused, and so is "0xB600" in base 16, where "B600" gives 46592.
  auto [at, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || at != end || value < 0 || value >= 1000000)
    return std::nullopt;
  return value;
}

// Cuts `text` at the last `mark`: what follows it, if the mark is there.
std::optional<std::string_view> CutAfter(std::string_view& text, char mark) {
  const std::size_t at = text.rfind(mark);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view tail = text.substr(at + 1);
  text = text.substr(0, at);
  return tail;
}

// For "cts-receiving=5/200@record#2" the cuts give nth 2, then kDataRecord, then "5/200", and
// leave the bare kind name for the lookup; the "/" cut then splits 5 bytes from 200 ms.
std::optional<Fault> ParseEntry(std::string_view entry) {
  Fault fault{};
  if (std::optional<std::string_view> nth = CutAfter(entry, '#')) {
    std::optional<int> n = Number(*nth, 10);
    // 0 is refused because a Fault uses it for every occurrence, which is written by leaving "#N"
    // out.
    if (!n || *n < 1) return std::nullopt;
    fault.nth = *n;
  }
  if (std::optional<std::string_view> line = CutAfter(entry, '@')) {
    const auto* found = std::find_if(kLines.begin(), kLines.end(),
                                     [&](const auto& l) { return l.first == *line; });
    if (found == kLines.end()) return std::nullopt;
    fault.line = found->second;
  }
  std::optional<std::string_view> value = CutAfter(entry, '=');
  const auto* kind = std::find_if(kKinds.begin(), kKinds.end(),
                                  [&](const KindName& k) { return k.name == entry; });
  // Refuses a missing value and a surplus one alike: "late" and "silent=5" both fail.
  if (kind == kKinds.end() || value.has_value() != kind->takesValue) return std::nullopt;
  fault.kind = kind->kind;
  if (!value) return fault;
  std::optional<std::string_view> duration;
  if (kind->takesDuration) {
    duration = CutAfter(*value, '/');
    if (!duration) return std::nullopt;
  }
  std::optional<int> number = Number(*value, kind->base);
  if (!number) return std::nullopt;
  fault.value = *number;
  if (duration) {
    std::optional<int> ms = Number(*duration, 10);
    if (!ms) return std::nullopt;
    fault.durationMs = *ms;
  }
  return fault;
}

}  // namespace

FaultSetting ParseFaultSetting(std::string_view text) {
  FaultSetting setting;
  std::size_t start = 0;
  // `start` passes the size only after the last piece: "nul" ends with start 4 and size 3. Empty
  // text makes one pass and gives no fault and no error.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(", \t", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    std::optional<Fault> fault = ParseEntry(entry);
    if (!fault) {
      setting.faults.clear();
      setting.error = std::string(entry);
      return setting;
    }
    setting.faults.push_back(*fault);
  }
  return setting;
}

}  // namespace px3::sim

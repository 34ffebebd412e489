#pragma once
// The simulated set's faults written back as PX3_SIM_FAULTS takes them, in
// the plainest form its grammar allows (fault_setting.h): what the fuzz
// targets of that setting and of PX3_SIM_PORTS read again to compare.
#include <string>
#include <string_view>
#include <vector>

#include "sim/radio_faults.h"

namespace px3::fuzz {

struct FaultName {
  sim::FaultKind kind;
  std::string_view name;
  bool value, duration, hex;
};

inline constexpr FaultName kFaultNames[] = {
    {sim::FaultKind::kNoAnswer, "silent", false, false, false},
    {sim::FaultKind::kLateAnswer, "late", true, false, false},
    {sim::FaultKind::kNegativeAnswer, "negative", false, false, false},
    {sim::FaultKind::kCtsDropReceiving, "cts-receiving", true, true, false},
    {sim::FaultKind::kBadChecksum, "checksum", false, false, false},
    {sim::FaultKind::kLongRecord, "long", false, false, false},
    {sim::FaultKind::kOutsideAddress, "address", true, false, true},
    {sim::FaultKind::kSkippedRecord, "skip", false, false, false},
    {sim::FaultKind::kEarlyEnd, "early-end", false, false, false},
    {sim::FaultKind::kNulBytes, "nul", false, false, false},
    {sim::FaultKind::kCtsDropSending, "cts-sending", true, true, false},
    {sim::FaultKind::kFastSending, "fast", true, false, false},
};

inline constexpr std::pair<sim::LineKind, std::string_view> kLineNames[] = {
    {sim::LineKind::kIdentification, "identification"},
    {sim::LineKind::kProgram, "prog"},
    {sim::LineKind::kDataRecord, "record"},
    {sim::LineKind::kEndOfProgramming, "fin"},
    {sim::LineKind::kRead, "lecture"},
    {sim::LineKind::kFactory, "progdef"},
    {sim::LineKind::kAcknowledgement, "ack"},
    {sim::LineKind::kReply, "reply"},
    {sim::LineKind::kReadRecord, "read-record"},
    {sim::LineKind::kReadEnd, "read-end"},
};

inline const FaultName* NameOf(sim::FaultKind kind) {
  for (const FaultName& n : kFaultNames)
    if (n.kind == kind) return &n;
  return nullptr;
}

// Empty for a fault the grammar cannot write (a line kind it has no name
// for).
inline std::string FaultText(const sim::Fault& fault) {
  const FaultName* name = NameOf(fault.kind);
  if (!name) return {};
  std::string text(name->name);
  if (name->value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    const int base = name->hex ? 16 : 10;
    int v = fault.value;
    do {
      digits.insert(digits.begin(), kHex[v % base]);
      v /= base;
    } while (v > 0);
    text += "=" + digits;
    if (name->duration) text += "/" + std::to_string(fault.durationMs);
  }
  if (fault.line != sim::LineKind::kAny) {
    std::string_view line;
    for (const auto& [kind, lineName] : kLineNames)
      if (kind == fault.line) line = lineName;
    if (line.empty()) return {};
    text += "@" + std::string(line);
  }
  if (fault.nth > 0) text += "#" + std::to_string(fault.nth);
  return text;
}

inline std::string FaultsText(const std::vector<sim::Fault>& faults) {
  std::string text;
  for (const sim::Fault& f : faults) text += (text.empty() ? "" : ",") + FaultText(f);
  return text;
}

// The entries of a setting as it separates them (commas, blanks, tabs),
// the empty ones left out.
inline std::vector<std::string_view> Entries(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

}  // namespace px3::fuzz

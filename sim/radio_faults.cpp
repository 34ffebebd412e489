/*
 * Decides which planned faults strike, each entry keeping its own count of the matches it has
 * seen. When several strike together, the first in the plan is returned.
 */
#include "sim/radio_faults.h"

namespace px3::sim {

std::optional<Fault> FaultPlan::Count(Entry& entry) {
  ++entry.seen;
  if (entry.fault.nth == 0 || entry.seen == entry.fault.nth) return entry.fault;
  return std::nullopt;
}

std::optional<Fault> FaultPlan::Strike(FaultKind kind, LineKind line) {
  std::optional<Fault> struck;
  for (Entry& entry : faults_) {
    if (entry.fault.kind != kind) continue;
    if (entry.fault.line != LineKind::kAny && entry.fault.line != line) continue;
    // The loop goes on after a hit so that later entries count this line too: with
    // silent#1,silent#2, stopping here would delay the second fault to the third line.
    if (std::optional<Fault> f = Count(entry); f && !struck) struck = f;
  }
  return struck;
}

std::optional<Fault> FaultPlan::StrikeReceivingCtsDrop(std::string_view received) {
  std::optional<Fault> struck;
  for (Entry& entry : faults_) {
    const Fault& f = entry.fault;
    if (f.kind != FaultKind::kCtsDropReceiving) continue;
    // Equality, so an entry does not match again as the same line grows past that length.
    if (received.size() != static_cast<std::size_t>(f.value)) continue;
    if (f.line == LineKind::kDataRecord && received.substr(0, 2) != "S1") continue;
    if (f.line != LineKind::kAny && f.line != LineKind::kDataRecord) continue;
    if (std::optional<Fault> hit = Count(entry); hit && !struck) struck = hit;
  }
  return struck;
}

}  // namespace px3::sim

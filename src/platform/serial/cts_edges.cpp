#include "platform/serial/cts_edges.h"

namespace px3 {

CtsReport CtsEventsToReport(bool previous, bool now, std::optional<std::int32_t> changes) {
  CtsReport report;
  const bool levelChanged = now != previous;
  if (!changes || *changes < 0) {
    if (levelChanged) {
      report.levels[0] = now;
      report.count = 1;
      report.changesTaken = changes ? 1 : 0;
    }
    return report;
  }
  std::uint32_t taken = static_cast<std::uint32_t>(*changes);
  if (((taken % 2) != 0) != levelChanged) ++taken;  // the level is one change ahead
  report.changesTaken = taken;
  if (taken == 0) return report;
  if (levelChanged) {
    // Pulses folded into an odd count end in the level read: their bytes
    // are received while that CTS is reported on.
    report.levels[0] = now;
    report.count = 1;
  } else {
    // One pulse, or several merged into one: both its edges, in order.
    report.levels = {!previous, previous};
    report.count = 2;
  }
  return report;
}

}  // namespace px3

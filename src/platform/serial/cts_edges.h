#pragma once
// Which CTS changes the serial reader reports after looking at the line
// again. The level alone misses a pulse that rose and fell between two
// looks (a short reply of the radio); where the driver counts the modem
// line's changes, the count since the last report tells what happened.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace px3 {

struct CtsReport {
  std::array<bool, 2> levels{};  // the CTS levels to report, oldest first
  std::size_t count = 0;
  // Changes of the driver's counter these reports account for; the reader
  // adds them to the count it has accounted for.
  std::uint32_t changesTaken = 0;

  std::span<const bool> events() const { return {levels.data(), count}; }
};

// The driver's CTS change count read now against the count accounted for:
// signed, so that a counter that wrapped round still gives a small number,
// and a counter still behind an accounted change gives a negative one.
inline std::int32_t CtsChangesSince(std::uint32_t counted, std::uint32_t accounted) {
  return static_cast<std::int32_t>(counted - accounted);
}

// `previous` is the level last reported, `now` the level just read, and
// `changes` the driver's count of CTS changes since the last report, read
// before the level (nullopt where the driver keeps no count).
//
// An even number of changes with the level as before is a pulse that was
// missed: it is reported as both its edges. When the count and the levels
// disagree by one, the level has moved ahead of the counter (the counter is
// read first, and some drivers count late): the change the level shows is
// taken now and the counter catches up later. A counter behind what was
// already taken, or no counter at all, leaves the level alone to decide.
CtsReport CtsEventsToReport(bool previous, bool now, std::optional<std::int32_t> changes);

// How long the serial reader may wait before it reads CTS again (-1: until
// bytes or an edge arrive). The level is read again every `recheckMs` while
// the line has been busy within `busyWindowMs` (an edge may fall between two
// waits for edges); a line left alone since is not looked at, so an idle
// program uses no CPU, and the next activity wakes the reader.
inline int CtsRecheckTimeout(bool hasModemLines, std::int64_t msSinceActivity, int recheckMs,
                             std::int64_t busyWindowMs) {
  if (!hasModemLines) return -1;
  return msSinceActivity < busyWindowMs ? recheckMs : -1;
}

}  // namespace px3

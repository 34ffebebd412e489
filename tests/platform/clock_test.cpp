/*
 * Checks the conversions between microseconds and milliseconds, then the waits a clock inherits
 * when it supplies only the millisecond calls.
 */
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace px3 {
namespace {

TEST(Clock, MicrosecondsRoundUpToTheFirstMillisecondNotBeforeThem) {
  const std::vector<std::pair<Clock::Us, Clock::Ms>> cases = {
      {-1500, -1}, {-1000, -1}, {-1, 0}, {0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2}};
  for (const auto& [us, ms] : cases) EXPECT_EQ(Clock::CeilMs(us), ms) << us;
  EXPECT_EQ(Clock::MsToUs(7), 7000);
  EXPECT_EQ(Clock::MsToUs(Clock::kForever), Clock::kForeverUs);
}

// A clock that counts only milliseconds, as some doubles do: microsecond
// waits and pauses reach it rounded up, never down.
class MillisecondClock : public Clock {
 public:
  Ms Now() override { return now; }
  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override {
    deadlines.push_back(deadline);
    // A finite wait jumps straight to its deadline and never moves time back; an endless one
    // leaves the time alone, or later sums would start from kForever.
    if (deadline != kForever) now = std::max(now, deadline);
    return ready();
  }
  void Notify() override {}
  Ms now = 10;
  std::vector<Ms> deadlines;
};

TEST(Clock, AMillisecondClockWaitsAtLeastAsLongAsAskedInMicroseconds) {
  MillisecondClock clock;
  EXPECT_EQ(clock.NowUs(), 10'000);
  clock.WaitUntilUs(12'001, [] { return false; });
  clock.DelayUs(4000);
  clock.Delay(3);
  clock.WaitFor(Clock::kForever, [] { return true; });
  // From 10 ms, 12'001 us rounds up to 13; 4000 us more gives 17 and 3 ms more gives 20. The
  // endless wait arrives as kForever itself, not as 20 plus kForever.
  EXPECT_EQ(clock.deadlines, (std::vector<Clock::Ms>{13, 17, 20, Clock::kForever}));
}

}  // namespace
}  // namespace px3

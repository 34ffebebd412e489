#include "platform/time/scaled_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/time/real_clock.h"
#include "virtual_clock.h"

namespace px3 {
namespace {

using testing::VirtualClock;

// On a virtual clock below, every wait ends exactly where it was sent, so
// what the scaled clock asked of it shows: time N times as fast from the
// clock's making, and each deadline reached at the first microsecond below
// that is not before it (never early, never a whole microsecond late).
TEST(ScaledClock, RunsNTimesAsFastAndReachesEachDeadlineRoundedUp) {
  for (const int speed : {1, 3, 10, 100}) {
    SCOPED_TRACE(speed);
    VirtualClock base;
    base.DelayUs(12'345);
    ScaledClock clock(base, speed);
    EXPECT_EQ(clock.NowUs(), 12'345);
    EXPECT_EQ(clock.Speed(), speed);
    base.DelayUs(7);
    EXPECT_EQ(clock.NowUs(), 12'345 + 7 * speed);
    EXPECT_EQ(clock.Now(), clock.NowUs() / 1000);

    for (const Clock::Us ahead : {1, 2, 99, 100, 101, 999, 1000, 2500}) {
      SCOPED_TRACE(ahead);
      const Clock::Us deadline = clock.NowUs() + ahead;
      EXPECT_FALSE(clock.WaitUntilUs(deadline, [] { return false; }));
      EXPECT_GE(clock.NowUs(), deadline);
      EXPECT_LT(clock.NowUs(), deadline + speed);
      const Clock::Us until = clock.NowUs() + ahead;
      clock.SleepUntilUs(until);
      EXPECT_GE(clock.NowUs(), until);
      EXPECT_LT(clock.NowUs(), until + speed);
    }
    const Clock::Us start = clock.NowUs();
    clock.Delay(20);
    EXPECT_GE(clock.NowUs() - start, 20'000);
    EXPECT_LT(clock.NowUs() - start, 20'000 + speed);
    // Deadlines already reached and forever are the same below.
    EXPECT_FALSE(clock.WaitUntilUs(clock.NowUs() - 5000, [] { return false; }));
    EXPECT_EQ(clock.BaseTime(Clock::kForeverUs), Clock::kForeverUs);
  }
}

// What the clock below brings (an event, a device's byte) ends a wait as
// soon as it comes, at this clock's time for it; and the tasks given to this
// clock run inside its waits, at their time on it, in order.
TEST(ScaledClock, EventsBelowEndWaitsAndItsOwnTasksRunAtTheirTime) {
  VirtualClock base;
  ScaledClock clock(base, 10);
  bool arrived = false;
  base.ScheduleAtUs(base.NowUs() + 300, [&] { arrived = true; });
  EXPECT_TRUE(clock.WaitFor(100, [&] { return arrived; }));
  EXPECT_EQ(clock.NowUs(), 3000);

  std::vector<std::pair<int, Clock::Ms>> ran;
  const Clock::Ms start = clock.Now();
  const Clock::TaskId dropped = clock.RunAt(start + 5, [&] { ran.emplace_back(0, clock.Now()); });
  clock.RunAt(start + 40, [&] { ran.emplace_back(2, clock.Now()); });
  clock.RunAt(start + 15, [&] { ran.emplace_back(1, clock.Now()); });
  clock.CancelTask(dropped);
  EXPECT_FALSE(clock.WaitFor(30, [] { return false; }));
  EXPECT_EQ(ran, (std::vector<std::pair<int, Clock::Ms>>{{1, start + 15}}));
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return ran.size() == 2; }));
  EXPECT_EQ(ran.back(), (std::pair<int, Clock::Ms>{2, start + 40}));
}

// Over the real clock: Notify from another thread wakes a wait with no
// deadline, and real waits, woken early, still never end before their time.
TEST(ScaledClock, NotifyWakesAWaitOnTheRealClockAndDeadlinesHold) {
  RealClock real;
  ScaledClock clock(real, 20);
  std::atomic<bool> done{false};
  std::thread other([&] {
    done = true;
    clock.Notify();
  });
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return done.load(); }));
  other.join();

  std::atomic<bool> stop{false};
  std::thread waker([&] {
    while (!stop) {
      real.Notify();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (const Clock::Us ahead : {1, 19, 20, 21, 5000}) {
    const Clock::Us deadline = clock.NowUs() + ahead;
    EXPECT_FALSE(clock.WaitUntilUs(deadline, [] { return false; }));
    EXPECT_GE(clock.NowUs(), deadline) << ahead;
  }
  stop = true;
  waker.join();
}

}  // namespace
}  // namespace px3

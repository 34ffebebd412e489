// The simulated radio's timer thread, and a whole exchange on real time.
#include "sim/thread_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "sim/simulated_radio.h"
#include "sim_link_fixture.h"
#include "steady_clock.h"

namespace px3::testing {
namespace {

TEST(ThreadScheduler, RunsTasksInTimeOrderToTheMicrosecondNeverEarly) {
  SteadyClock clock;
  sim::ThreadScheduler scheduler(clock);
  std::mutex mutex;
  std::vector<int> order;
  std::vector<bool> early;
  const Clock::Us now = clock.NowUs();
  // Tasks wake the clock themselves when they change what it waits for.
  const auto record = [&](int i, Clock::Us due) {
    {
      std::lock_guard lock(mutex);
      order.push_back(i);
      early.push_back(clock.NowUs() < due);
    }
    clock.Notify();
  };
  for (int i : {3, 1, 2, 1}) {
    const Clock::Us due = now + 5000 * i + 300;
    scheduler.ScheduleAtUs(due, [&, i, due] { record(i, due); });
  }
  scheduler.ScheduleAt(clock.Now() + 2, [&] { record(0, 0); });
  clock.WaitUntil(Clock::kForever, [&] {
    std::lock_guard lock(mutex);
    return order.size() == 5;
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 1, 2, 3}));
  EXPECT_EQ(early, std::vector<bool>(5, false));
}

TEST(ThreadScheduler, ShutdownDropsWhatIsPending) {
  SteadyClock clock;
  std::atomic<bool> ran{false};
  {
    sim::ThreadScheduler scheduler(clock);
    scheduler.ScheduleAt(clock.Now() + 60'000, [&] { ran = true; });
    scheduler.Shutdown();
    scheduler.ScheduleAt(clock.Now(), [&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

TEST(RealTimeExchange, ConnectsAndReadsTheSimulatedRadio) {
  ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  const EepromImage factory = PatternImage(9);
  WriteConfigFile(files.factory, factory);

  SteadyClock clock;
  sim::SimulatedRadio radio(clock, std::make_unique<sim::ThreadScheduler>(clock), files);
  SerialPort port(radio, clock);
  EepromImage image{};
  SRecordLink link(port, image, LinkStop::Never());
  ASSERT_TRUE(link.IdentifyRadio());
  EepromImage target{};
  link.ReadRadio(target);
  EXPECT_FALSE(link.linkFailed());
  EXPECT_EQ(target, factory);
  EXPECT_EQ(radio.stats().bytesWithoutCts, 0);
}

}  // namespace
}  // namespace px3::testing

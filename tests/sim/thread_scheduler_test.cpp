// The simulated radio's timer thread, and whole exchanges on real time.
#include "sim/thread_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "link/programmed_bytes.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/time/scaled_clock.h"
#include "sim/simulated_radio.h"
#include "sim_link_fixture.h"
#include "steady_clock.h"

namespace px3::testing {
namespace {

// A timer thread the system keeps waiting: it runs each task `lateness`
// after its time, unless the program has run it first.
class HeldBackScheduler : public sim::ThreadScheduler {
 public:
  HeldBackScheduler(Clock& clock, Clock::Us lateness) : ThreadScheduler(clock, lateness) {}
};

// Held back that long, the thread runs nothing while a test lasts.
constexpr Clock::Us kHourUs = 3'600'000'000;

// The four loop tasks are queued out of order and due at 5,300, 10,300 and 15,300 µs after now.
// The two numbered 1 share one due time, so the test does not tell which of them ran first.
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
    // Comes after the block has released the mutex, which the waiting condition below locks too.
    clock.Notify();
  };
  for (int i : {3, 1, 2, 1}) {
    const Clock::Us due = now + 5000 * i + 300;
    // Copies i and due because both are gone by the time the task runs.
    scheduler.ScheduleAtUs(due, [&, i, due] { record(i, due); });
  }
  // Due after about 2 ms, so it must overtake the earliest loop task although it is queued last.
  // Its due time of 0 leaves only its order tested.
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
    // A minute ahead, so it could run within the test only if shutting down ran pending tasks
    // instead of dropping them.
    scheduler.ScheduleAt(clock.Now() + 60'000, [&] { ran = true; });
    scheduler.Shutdown();
    // Due at once, so it would run if tasks were still taken after Shutdown.
    scheduler.ScheduleAt(clock.Now(), [&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

TEST(ThreadScheduler, TasksDueRunInTheCallersThreadsOneAtATimeInTimeOrder) {
  SteadyClock clock;
  HeldBackScheduler scheduler(clock, kHourUs);
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<bool> running{false};
  std::atomic<bool> overlapped{false};
  const auto run = [&](int i) {
    if (running.exchange(true)) overlapped = true;
    {
      std::lock_guard lock(mutex);
      order.push_back(i);
    }
    // Room for another runner to come in, if it could.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    running = false;
  };
  const Clock::Us past = clock.NowUs() - 1000;
  for (int i = 19; i >= 0; --i)
    scheduler.ScheduleAtUs(past + 10 * i, [&, i] {
      run(i);
      if (i != 5) return;
      scheduler.RunDue();  // from inside a task: nothing runs inside it
      // Work a task schedules for a time already reached runs in turn.
      scheduler.ScheduleAtUs(past + 10 * i, [&] { run(100); });
    });
  scheduler.ScheduleAtUs(clock.NowUs() + kHourUs, [&] { run(-1); });

  std::latch start(2);
  std::thread other([&] {
    start.arrive_and_wait();
    scheduler.RunDue();
  });
  start.arrive_and_wait();
  scheduler.RunDue();
  other.join();

  std::vector<int> expected{0, 1, 2, 3, 4, 5, 100};
  for (int i = 6; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(overlapped);
}

TEST(RealTimeExchange, ASetWhoseThreadIsLateStillAnswersWithinTheReplyWindows) {
  ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  WriteConfigFile(files.factory, PatternImage(9));

  // On a clock ten times as fast as real time (as PX3_SIM_SPEED makes it),
  // which the set's thread divides its sleeps by. Its thread runs everything
  // 25 ms late, after the 10 and 20 ms in which the link looks for the
  // answers to a read and a programming, and the 4 ms in which it looks for
  // CTS: the set's answers are in time only because the port brings the set
  // up to date when it looks.
  SteadyClock real;
  ScaledClock clock(real, 10);
  sim::SimulatedRadio radio(clock, std::make_unique<HeldBackScheduler>(clock, 25'000), files);
  SerialPort port(radio, clock);
  const EepromImage image = PatternImage(100);
  SRecordLink link(port, image, LinkStop::Never());
  ASSERT_TRUE(link.IdentifyRadio());
  EXPECT_TRUE(link.ProgramRadio());
  EXPECT_FALSE(link.linkFailed());
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), image));
  link.ClearLinkFlags();
  EepromImage target{};
  EXPECT_TRUE(link.ReadRadio(target).complete());
  EXPECT_FALSE(link.linkFailed());
  EXPECT_EQ(target, radio.eeprom());
  EXPECT_EQ(radio.stats().bytesWithoutCts, 0);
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

/*
 * Runs the real clock against actual time, threads, pipes and signals. The tests share one
 * pattern: a wait sleeps until its deadline or a wake-up, lets descriptor handlers, wake handlers
 * and due tasks run on the waiting thread, then evaluates its condition again. Whoever ends a wait
 * from outside must change the state first and notify afterwards. Deadlines are checked as lower
 * bounds, so a slow machine does not fail them.
 */
#include "platform/time/real_clock.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace px3 {
namespace {

struct Pipe {
  int fds[2];
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int reader() const { return fds[0]; }
  void Put(char c) { EXPECT_EQ(write(fds[1], &c, 1), 1); }
  // The read blocks when the pipe is empty, so handlers call this once for each byte announced.
  char Take() {
    char c = 0;
    EXPECT_EQ(read(fds[0], &c, 1), 1);
    return c;
  }
};

TEST(RealClock, AWaitWithADeadlineReturnsFalseOnceTheDeadlineIsReached) {
  RealClock clock;
  const Clock::Ms deadline = clock.Now() + 20;
  EXPECT_FALSE(clock.WaitUntil(deadline, [] { return false; }));
  EXPECT_GE(clock.Now(), deadline);
  // The deadline has passed by now, yet a condition that holds still gives true.
  EXPECT_TRUE(clock.WaitUntil(deadline, [] { return true; }));
}

// Pauses of a few milliseconds, started anywhere inside a millisecond and
// woken early by notifications, all end on or after their microsecond.
TEST(RealClock, MicrosecondDeadlinesAreNeverCutShortByWakeUps) {
  RealClock clock;
  std::atomic<bool> stop{false};
  std::thread waker([&] {
    while (!stop) {
      clock.Notify();
      std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
  });
  // The values surround whole milliseconds, where rounding down would show: 2500 cut to 2 ms would
  // end 500 microseconds early. With a notification about every 700, the longer pauses are also
  // interrupted several times.
  for (Clock::Us pause : {1, 999, 1000, 1001, 2500, 4000}) {
    const Clock::Us deadline = clock.NowUs() + pause;
    EXPECT_FALSE(clock.WaitUntilUs(deadline, [] { return false; }));
    EXPECT_GE(clock.NowUs(), deadline) << pause;
    const Clock::Us start = clock.NowUs();
    clock.DelayUs(pause);
    EXPECT_GE(clock.NowUs() - start, pause) << pause;
    const Clock::Us sleepUntil = clock.NowUs() + pause;
    clock.SleepUntilUs(sleepUntil);
    EXPECT_GE(clock.NowUs(), sleepUntil) << pause;
  }
  stop = true;
  waker.join();
  // The two readings share their origin: milliseconds are microseconds / 1000.
  const Clock::Ms ms = clock.Now();
  const Clock::Us us = clock.NowUs();
  // Milliseconds are read first, so they cannot be ahead. One tick may fall between the readings:
  // 5999 microseconds gives 5, then 6001 gives 6.
  EXPECT_LE(ms, us / 1000);
  EXPECT_LE(us / 1000 - ms, 1);
}

TEST(RealClock, NotifyFromAnotherThreadWakesAWaitWithoutDeadline) {
  RealClock clock;
  std::atomic<bool> done{false};
  std::thread other([&] {
    // The flag is set before the notification; the other way round, the waiter could wake, find it
    // false and sleep on with no further wake-up.
    done = true;
    clock.Notify();
  });
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return done.load(); }));
  other.join();
}

TEST(RealClock, AWatchedDescriptorWakesTheWaitAndItsHandlerReads) {
  RealClock clock;
  Pipe input;
  std::string got;
  clock.WatchFd(input.reader(), [&](short) { got += input.Take(); });
  std::thread typist([&] { input.Put('k'); });
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return !got.empty(); }));
  typist.join();
  EXPECT_EQ(got, "k");
}

TEST(RealClock, InputDuringAWaitThatIgnoresItIsHandledOnceWithoutSpinning) {
  RealClock clock;
  Pipe input;
  int handled = 0;
  int evaluations = 0;
  clock.WatchFd(input.reader(), [&](short) {
    ++handled;
    input.Take();
  });
  input.Put('k');
  EXPECT_FALSE(clock.WaitFor(30, [&] {
    ++evaluations;
    return false;
  }));
  EXPECT_EQ(handled, 1);
  EXPECT_LE(evaluations, 5);  // a spinning wait would evaluate thousands of times

  // The second byte stays unread in the pipe, and the count remaining at 1 shows that the handler
  // is no longer called.
  clock.UnwatchFd(input.reader());
  input.Put('k');
  clock.Delay(10);
  EXPECT_EQ(handled, 1);
}

TEST(RealClock, WakeHandlersRunAfterEachWakeAndMayEndTheWait) {
  RealClock clock;
  int wakes = 0;
  const int handle = clock.AddWakeHandler([&] {
    // The exception passes out of WaitUntil to the caller, which is how a handler ends a wait that
    // has no deadline.
    if (++wakes == 2) throw std::runtime_error("stop");
  });
  clock.Notify();
  // The notification came before the wait began and must be kept for it, or this would sleep
  // forever.
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return wakes == 1; }));
  clock.Notify();
  EXPECT_THROW(clock.WaitUntil(Clock::kForever, [] { return false; }), std::runtime_error);
  clock.RemoveWakeHandler(handle);
  clock.Notify();
  EXPECT_FALSE(clock.WaitFor(10, [] { return false; }));
  EXPECT_EQ(wakes, 2);
}

// A signal handler reaches the clock only through process-wide state.
std::atomic<int> gWakeFd{-1};
std::atomic<bool> gSignalled{false};
// Same order as in a thread: the flag first, then the wake-up, so the woken wait finds its
// condition true.
void OnUsr1(int) {
  gSignalled = true;
  RealClock::WakeFromSignal(gWakeFd.load());
}

// A task runs inside a wait with no deadline of its own, on the waiting
// thread, once its time has come; a cancelled one never does.
TEST(RealClock, ATaskRunsInsideAWaitWhenItFallsDueAndACancelledOneNever) {
  RealClock clock;
  std::vector<int> ran;
  const Clock::Ms start = clock.Now();
  const Clock::TaskId dropped = clock.RunAt(start + 5, [&] { ran.push_back(0); });
  // Added out of order on purpose: the task due at 20 comes before the one due at 10, and the
  // result must follow the due times.
  clock.RunAt(start + 20, [&] { ran.push_back(2); });
  clock.RunAt(start + 10, [&] { ran.push_back(1); });
  clock.CancelTask(dropped);
  // Nothing notifies the clock here, so the wait has to wake by itself when each task falls due.
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_GE(clock.Now() - start, 20);
}

TEST(RealClock, ASignalHandlerWakesTheWaiter) {
  RealClock clock;
  // Stored before the handler is installed, so a signal finds a valid descriptor.
  gWakeFd = clock.notifyFd();
  gSignalled = false;
  struct sigaction action {};
  struct sigaction saved {};
  action.sa_handler = OnUsr1;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &saved), 0);

  const pthread_t waiter = pthread_self();
  // pthread_kill aims the signal at the waiting thread, so the handler interrupts the wait itself.
  std::thread sender([waiter] { pthread_kill(waiter, SIGUSR1); });
  EXPECT_TRUE(clock.WaitUntil(Clock::kForever, [] { return gSignalled.load(); }));
  sender.join();
  // The old handler returns before the descriptor is withdrawn and the clock destroyed, so a late
  // signal cannot reach either through OnUsr1.
  sigaction(SIGUSR1, &saved, nullptr);
  gWakeFd = -1;
}

}  // namespace
}  // namespace px3

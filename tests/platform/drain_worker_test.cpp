// The bounded wait for a line's output, with a drain the test holds back as
// a wedged adapter would.
#include "platform/serial/drain_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace px3 {
namespace {

using std::chrono::microseconds;

// A limit a drain that is free to finish meets whatever the machine's load.
constexpr microseconds kGenerous = std::chrono::seconds(30);
// A limit for a drain that is held back: only how soon the test goes on.
constexpr microseconds kShort = std::chrono::milliseconds(20);

// The drain of a line that sends only when the test lets it.
class HeldLine {
 public:
  bool Drain() {
    std::unique_lock lock(mutex_);
    ++started_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_ || interrupted_; });
    const bool drained = !interrupted_;
    interrupted_ = false;
    return drained;
  }
  void Interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
  }
  void SetHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
    changed_.notify_all();
  }
  void WaitStarted(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= count; });
  }
  int started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool interrupted_ = false;
  int started_ = 0;
};

class DrainWorkerTest : public ::testing::Test {
 protected:
  HeldLine line;
  DrainWorker worker{[this] { return line.Drain(); }, [this](std::thread&) { line.Interrupt(); }};
};

TEST_F(DrainWorkerTest, EachWaitHasADrainOfItsOwn) {
  EXPECT_TRUE(worker.WaitDrained(kGenerous));
  EXPECT_TRUE(worker.WaitDrained(kGenerous));
  EXPECT_EQ(line.started(), 2);
  EXPECT_FALSE(worker.stuck());
}

TEST_F(DrainWorkerTest, AWedgedLineEndsTheWaitAtItsLimitAndIsWaitedForAgainLater) {
  line.SetHeld(true);
  EXPECT_FALSE(worker.WaitDrained(kShort));
  EXPECT_TRUE(worker.stuck());
  line.WaitStarted(1);
  EXPECT_FALSE(worker.WaitDrained(kShort));  // still the same drain, not a second one
  EXPECT_EQ(line.started(), 1);

  line.SetHeld(false);
  // The drain that was blocked began before this wait, so a new one runs.
  EXPECT_TRUE(worker.WaitDrained(kGenerous));
  EXPECT_GE(line.started(), 2);
  EXPECT_FALSE(worker.stuck());
}

TEST_F(DrainWorkerTest, AStrayInterruptionDoesNotEndTheWait) {
  line.Interrupt();  // taken by the first drain, which is then run again
  EXPECT_TRUE(worker.WaitDrained(kGenerous));
  EXPECT_EQ(line.started(), 2);
}

TEST(DrainWorker, StopsWhileADrainIsBlocked) {
  HeldLine line;
  line.SetHeld(true);
  {
    DrainWorker worker([&] { return line.Drain(); }, [&](std::thread&) { line.Interrupt(); });
    EXPECT_FALSE(worker.WaitDrained(kShort));
    line.WaitStarted(1);
  }  // the destructor interrupts the drain and returns
}

}  // namespace
}  // namespace px3

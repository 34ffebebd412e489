#pragma once
// All time goes through a Clock. Every wait in px3 blocks in WaitUntil; the
// real clock sleeps in the kernel, the virtual clock of the tests jumps ahead.
#include <cstdint>
#include <functional>
#include <limits>

namespace px3 {

class Clock {
 public:
  using Ms = std::int64_t;
  static constexpr Ms kForever = std::numeric_limits<Ms>::max();

  virtual ~Clock() = default;

  // Milliseconds since an arbitrary origin.
  virtual Ms Now() = 0;

  // Blocks until `ready` returns true or the clock reaches `deadline`, and
  // returns the last value of `ready`. `ready` is evaluated first and then
  // after each wake-up; event sources wake the waiter with Notify().
  virtual bool WaitUntil(Ms deadline, const std::function<bool()>& ready) = 0;

  // Wakes a waiter so that it evaluates `ready` again. Safe from any thread.
  virtual void Notify() = 0;

  void Delay(Ms ms) {
    if (ms > 0) WaitUntil(Now() + ms, [] { return false; });
  }
  bool WaitFor(Ms ms, const std::function<bool()>& ready) {
    return WaitUntil(ms == kForever ? kForever : Now() + ms, ready);
  }
};

// What a long wait on a device or a program watches besides it: the clock
// the wait goes through, whose waits answer the screen's keys and the
// signals (null: a plain wait on the device alone), and the caller's wish to
// give up (Esc), looked at whenever that clock wakes.
struct WaitWatch {
  Clock* clock = nullptr;
  std::function<bool()> stop = {};
  bool Stopped() const { return stop && stop(); }
};

}  // namespace px3

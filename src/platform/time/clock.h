#pragma once
// All time goes through a Clock. Every wait in px3 blocks in WaitUntil; the
// real clock sleeps in the kernel, the virtual clock of the tests jumps ahead.
//
// Time is read in milliseconds (Now) or microseconds (NowUs), both from the
// same origin: Now() is NowUs() / 1000, rounded down. Pauses that must be
// exact (the line's pacing) use the microsecond calls; everything else may
// keep to milliseconds.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace px3 {

class Clock {
 public:
  using Ms = std::int64_t;
  using Us = std::int64_t;
  static constexpr Ms kForever = std::numeric_limits<Ms>::max();
  static constexpr Us kForeverUs = std::numeric_limits<Us>::max();

  virtual ~Clock() = default;

  // Milliseconds since an arbitrary origin.
  virtual Ms Now() = 0;
  // Microseconds since the same origin. A clock that counts only
  // milliseconds gives Now() * 1000.
  virtual Us NowUs() { return Now() * 1000; }

  // Blocks until `ready` returns true or the clock reaches `deadline`, and
  // returns the last value of `ready`. `ready` is evaluated first and then
  // after each wake-up; event sources wake the waiter with Notify().
  virtual bool WaitUntil(Ms deadline, const std::function<bool()>& ready) = 0;
  // The same with a deadline in microseconds: it never returns false before
  // NowUs() has reached `deadline`. A clock that counts only milliseconds
  // waits until the first millisecond that is not before it.
  virtual bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) {
    return WaitUntil(deadline == kForeverUs ? kForever : CeilMs(deadline), ready);
  }

  // A pause that nothing ends early and that waits for nothing else, until
  // NowUs() reaches `deadline`: the line's pacing. Input and signals that
  // come meanwhile are handled by the next wait. By default, a wait.
  virtual void SleepUntilUs(Us deadline) { WaitUntilUs(deadline, [] { return false; }); }

  // Wakes a waiter so that it evaluates `ready` again. Safe from any thread.
  virtual void Notify() = 0;

  // How many times as fast as real time the clock runs: 1 but for a clock
  // sped up for tests (scaled_clock.h). A thread that times its sleeps
  // outside the clock (a condition variable's) divides them by it.
  virtual int Speed() const { return 1; }

  // Pauses never end early: they are counted in microseconds from now, so a
  // millisecond already begun does not shorten them.
  void Delay(Ms ms) {
    if (ms > 0) DelayUs(ms * 1000);
  }
  void DelayUs(Us us) {
    if (us > 0) WaitUntilUs(NowUs() + us, [] { return false; });
  }
  bool WaitFor(Ms ms, const std::function<bool()>& ready) {
    return WaitUntilUs(ms >= kForeverUs / 2000 ? kForeverUs : NowUs() + ms * 1000, ready);
  }

  // The first millisecond that is not before `us`; the microsecond that
  // starts millisecond `ms`.
  static constexpr Ms CeilMs(Us us) { return us / 1000 + (us % 1000 > 0 ? 1 : 0); }
  // Deadlines too far to count in microseconds are forever.
  static constexpr Us MsToUs(Ms ms) { return ms >= kForeverUs / 1000 ? kForeverUs : ms * 1000; }

  // Runs `task` once the clock has reached `when`, inside a wait of the
  // program's own thread (before the wait evaluates `ready` again), as for
  // something to draw later that no event would bring. CancelTask drops a
  // task not run yet. Not for other threads.
  using TaskId = long;
  TaskId RunAt(Ms when, std::function<void()> task) {
    const TaskId id = nextTask_++;
    tasks_.emplace(std::make_pair(when, id), std::move(task));
    return id;
  }
  void CancelTask(TaskId id) {
    std::erase_if(tasks_, [id](const auto& entry) { return entry.first.second == id; });
  }

 protected:
  // For the clocks' waits: when the next task is due (kForever: none), and
  // the tasks due at `now` run, each once.
  Ms NextTaskTime() const { return tasks_.empty() ? kForever : tasks_.begin()->first.first; }
  void RunDueTasks(Ms now) {
    while (!tasks_.empty() && tasks_.begin()->first.first <= now) {
      auto node = tasks_.extract(tasks_.begin());
      node.mapped()();
    }
  }

 private:
  std::map<std::pair<Ms, TaskId>, std::function<void()>> tasks_;
  TaskId nextTask_ = 1;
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

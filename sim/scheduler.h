#pragma once
// Where the simulated radio gets time to run: work scheduled at a time of the
// program's clock. Tests run it on the virtual clock's events; the program on
// a small timer thread of its own (ThreadScheduler).
#include <functional>

#include "platform/time/clock.h"

namespace px3::sim {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual Clock::Ms Now() = 0;
  // The same time in microseconds; a scheduler that counts only
  // milliseconds gives Now() * 1000.
  virtual Clock::Us NowUs() { return Now() * 1000; }
  // Runs `task` once the clock has reached `when`; tasks due at the same time
  // run in the order they were scheduled, never two at once.
  virtual void ScheduleAt(Clock::Ms when, std::function<void()> task) = 0;
  // The same at a microsecond; a scheduler that counts only milliseconds
  // runs it at the first millisecond that is not before it.
  virtual void ScheduleAtUs(Clock::Us when, std::function<void()> task) {
    ScheduleAt(Clock::CeilMs(when), std::move(task));
  }
  // Runs, in the caller's thread, every task due by now that has not run
  // yet (those they schedule for a time already reached too), in order, and
  // returns once none is due: what the program looks at is then up to date
  // however late the scheduler's own thread is. Called from inside a task,
  // it does nothing. A scheduler whose clock only moves once the tasks due
  // have run (the virtual clock's) has nothing to do.
  virtual void RunDue() {}
  // Once it returns, no task runs any more (pending ones are dropped).
  virtual void Shutdown() = 0;
};

}  // namespace px3::sim

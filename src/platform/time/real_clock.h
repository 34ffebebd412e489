#pragma once
// The clock of the running program. Waits sleep in ppoll() on the watched
// file descriptors (the terminal's input) and on a notify descriptor that
// Notify() and signal handlers write, so a wait costs no CPU however long
// it lasts. Deadlines are kept to the microsecond: the kernel's timeout is
// the time left in nanoseconds, and a wait never ends before its deadline.
#include <functional>
#include <vector>

#include "platform/time/clock.h"

namespace px3 {

class RealClock : public Clock {
 public:
  // Runs when a watched descriptor is readable or has hung up; `revents`
  // are poll()'s flags. It must consume the input it can (or stop the
  // program), or the next wait wakes again at once for the same input.
  using ReadableHandler = std::function<void(short revents)>;
  using WakeHandler = std::function<void()>;

  RealClock();  // stops the program when the notify descriptor cannot be made
  ~RealClock() override;
  RealClock(const RealClock&) = delete;
  RealClock& operator=(const RealClock&) = delete;

  // Milliseconds and microseconds of CLOCK_MONOTONIC.
  Ms Now() override;
  Us NowUs() override;
  // Evaluates `ready`, then sleeps until the deadline, a Notify() or a
  // watched descriptor, runs the handlers and evaluates `ready` again.
  // Exceptions of the handlers leave the wait.
  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override;
  bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) override;
  // clock_nanosleep to the absolute deadline, the thread's timer slack its
  // only lateness (a wait's kernel timeout may add a thousandth of itself).
  void SleepUntilUs(Us deadline) override;
  // Safe from any thread.
  void Notify() override;

  // Watches `fd` in every wait, one handler per descriptor.
  void WatchFd(int fd, ReadableHandler onReadable);
  void UnwatchFd(int fd);
  // Runs after every wake-up of a wait, whatever woke it (the terminal
  // handles the signals recorded by its handlers here). Returns a handle.
  int AddWakeHandler(WakeHandler handler);
  void RemoveWakeHandler(int handle);

  // The descriptor that wakes a waiter when written, for WakeFromSignal.
  int notifyFd() const { return notifyFd_; }
  // Wakes the waiter of the clock whose notifyFd() is `fd`. Only calls
  // write(2) and keeps errno, so it is safe in a signal handler.
  static void WakeFromSignal(int fd) noexcept;

 private:
  struct Watch {
    int fd;
    ReadableHandler onReadable;
  };
  struct WakeEntry {
    int handle;
    WakeHandler handler;
  };
  void DrainNotify();

  int notifyFd_ = -1;
  std::vector<Watch> watches_;
  std::vector<WakeEntry> wakeHandlers_;
  int nextHandle_ = 1;
};

}  // namespace px3

#pragma once
// The signals a terminal program must answer: a stop (SIGTERM, SIGHUP), an
// interrupt (SIGINT, Ctrl-C), a suspend (SIGTSTP), a continue (SIGCONT) and a resize
// (SIGWINCH). The handlers only record the signal and wake the clock; the
// program acts on it at its next wait, outside the handler.
#include <signal.h>

namespace px3 {

class SignalWatch {
 public:
  // Installs the handlers, which wake the clock by writing `wakeFd` (see
  // RealClock::WakeFromSignal). Signals that were ignored when the program
  // started (nohup, background jobs) stay ignored. One watch at a time.
  explicit SignalWatch(int wakeFd);
  ~SignalWatch();  // puts back the handlers found
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Each Take returns what was recorded since the last Take and clears it.
  int TakeStopSignal();  // the first stop signal received (SIGTERM, SIGHUP), or 0
  bool TakeInterrupt();  // SIGINT, kept apart so that a stop is never lost behind it
  bool TakeSuspend();
  bool TakeContinue();
  bool TakeResize();

  // Stops the process as the default SIGTSTP would, and returns once it has
  // been continued.
  void SuspendProcess();

 private:
  struct sigaction saved_[6] = {};
  bool installed_[6] = {};
};

}  // namespace px3

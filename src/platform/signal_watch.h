#pragma once
// The signals a terminal program must answer: a stop (SIGTERM, SIGHUP), an
// interrupt (SIGINT, Ctrl-C), a suspend (SIGTSTP), a continue (SIGCONT) and a resize
// (SIGWINCH). The handlers only record the signal and wake the clock; the
// program acts on it at its next wait, outside the handler.
//
// SIGQUIT and the faults (SIGSEGV, SIGBUS, SIGFPE, SIGABRT) end the program
// at once, with their default action; before it, their handler gives the
// terminal back with what was prepared for it (bytes to write, a termios to
// put back), since nothing else is safe to do there. A quit by Ctrl-\ leaves
// no core file in the user's directory; a fault still leaves one where the
// system's settings ask for it.
#include <signal.h>
#include <termios.h>

#include <memory>
#include <string_view>

namespace px3 {

// Ends the process by `signal` with its default action, as if it had never
// been caught, so that a shell sees the signal (and a loop over commands
// stops). Called once what the process holds has been given back. Returns
// only where the signal cannot end the process, with the status 128 +
// signal for the caller to exit with.
int EndBySignal(int signal);

class SignalWatch {
 public:
  // Installs the handlers, which wake the clock by writing `wakeFd` (see
  // RealClock::WakeFromSignal). Signals that were ignored when the program
  // started (nohup, background jobs) stay ignored. One watch at a time,
  // made before the program opens any file or device.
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

  // What the fatal signals' handler does to the terminal `fd`: write
  // `bytes` (cut to 512), then put back `mode`. Until Forget, or the next
  // Prepare.
  void PrepareTerminalRestore(int fd, const termios& mode, std::string_view bytes);
  void ForgetTerminalRestore();

 private:
  struct sigaction saved_[6] = {};
  bool installed_[6] = {};
  struct sigaction savedFatal_[5] = {};
  bool installedFatal_[5] = {};
  // The handlers run on a stack of their own, so that a stack overflow
  // still gives the terminal back.
  std::unique_ptr<char[]> altStack_;
  stack_t savedAltStack_{};
  bool altStackSet_ = false;
};

}  // namespace px3

#pragma once
// The signals a terminal program must answer: a stop (SIGTERM, SIGHUP), an
// interrupt (SIGINT, Ctrl-C), a suspend (SIGTSTP), a continue (SIGCONT) and a resize
// (SIGWINCH). The handlers only record the signal and wake the clock; the
// program acts on it at its next wait, outside the handler.
//
// Every other signal whose default action ends the program (SIGQUIT, the
// faults SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS, and
// SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGSTKFLT,
// SIGIO, SIGPIPE and the real-time signals) still ends it with that action;
// before it, their handler gives the terminal back with what was prepared for
// it (bytes to write, a termios to put back) and removes the temporary files
// of the saves in progress, since nothing else is safe to do there. A quit by
// Ctrl-\ leaves no core file in the user's directory; a fault still leaves
// one where the system's settings ask for it.
//
// SIGXFSZ is ignored: a write past the file size limit (ulimit -f) fails
// with EFBIG and is reported like a full disk, and the old file stays.
#include <signal.h>
#include <termios.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace px3 {

// Ends the process by `signal` with its default action, as if it had never
// been caught, so that a shell sees the signal (and a loop over commands
// stops). Called once what the process holds has been given back. Returns
// only where the signal cannot end the process, with the status 128 +
// signal for the caller to exit with.
int EndBySignal(int signal);

struct SignalWatchOptions {
  // SIGTERM, SIGHUP and SIGINT recorded for the program to act on at its
  // next wait (true), or ending it at once after the cleanup of the fatal
  // signals (false), for work that has no wait at which to look, such as
  // the file commands of the command line. Without recording, SIGTSTP,
  // SIGCONT and SIGWINCH keep their default actions.
  bool recordStops = true;
};

class SignalWatch {
 public:
  // Installs the handlers, which wake the clock by writing `wakeFd` (see
  // RealClock::WakeFromSignal; -1 when nothing is recorded). Signals that
  // were ignored when the program started (nohup, background jobs) stay
  // ignored. One watch at a time, made before the program opens any file
  // or device.
  explicit SignalWatch(int wakeFd, SignalWatchOptions options = {});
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
  static constexpr int kSignalCount = NSIG;
  struct sigaction saved_[kSignalCount] = {};
  bool installed_[kSignalCount] = {};
  // The handlers run on a stack of their own, so that a stack overflow
  // still gives the terminal back.
  std::unique_ptr<char[]> altStack_;
  stack_t savedAltStack_{};
  bool altStackSet_ = false;
};

// A file that a fatal signal removes before the program ends: the temporary
// file of a save in progress. The path is made absolute and copied when the
// mark is made, so the handler only calls unlink. Marks are kept whether a
// watch is installed or not; only a watch's handler acts on them. A path too
// long for the system, or more saves at once than the handler's few places,
// goes unmarked: the next save of the same file removes what is left.
class RemovedOnFatalSignal {
 public:
  explicit RemovedOnFatalSignal(const std::filesystem::path& path);
  ~RemovedOnFatalSignal() { Release(); }
  RemovedOnFatalSignal(const RemovedOnFatalSignal&) = delete;
  RemovedOnFatalSignal& operator=(const RemovedOnFatalSignal&) = delete;

  // The file is not to be removed any more (renamed over its target, or
  // removed already).
  void Release();
  bool marked() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

}  // namespace px3

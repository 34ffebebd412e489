#include "platform/signal_watch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/real_clock.h"

namespace px3 {
namespace {

constexpr int kSignals[6] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSuspendIndex = 3;
constexpr int kFatalSignals[5] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT};

// What the handlers record. A signal handler can reach no object of the
// program, so this is its one piece of process-wide mutable state: lock-free
// atomics, which handlers may write and the main flow may read and clear.
struct PendingSignals {
  std::atomic<int> stop{0};
  std::atomic<bool> interrupt{false};
  std::atomic<bool> suspend{false};
  std::atomic<bool> resume{false};
  std::atomic<bool> resize{false};
  std::atomic<int> wakeFd{-1};
  std::atomic<bool> watched{false};
};
PendingSignals gPending;  // NOLINT: reachable from signal handlers only through here
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// What the fatal signals' handler gives back, prepared in advance: the
// handler reads it only while `armed`, which is set after the rest is written
// and cleared before it changes.
struct TerminalRestore {
  std::atomic<bool> armed{false};
  int fd = -1;
  termios mode{};
  char bytes[512] = {};
  std::size_t length = 0;
  rlimit noCore{};  // the core size limit a quit leaves: none
};
TerminalRestore gRestore;  // NOLINT: reachable from signal handlers only through here

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only write, tcsetattr, setrlimit and raise: calls that are safe in a
// handler. SA_RESETHAND has already put back the default action, which runs
// when the signal, raised again, is delivered (a fault happens again as
// the handler returns).
void OnFatalSignal(int signo) {
  const int saved = errno;
  if (gRestore.armed.exchange(false)) {
    WriteAll(gRestore.fd, gRestore.bytes, gRestore.length);
    tcsetattr(gRestore.fd, TCSANOW, &gRestore.mode);
  }
  // Ctrl-\ is a way to leave, not a request for a core file in the
  // directory of the user's data.
  if (signo == SIGQUIT) setrlimit(RLIMIT_CORE, &gRestore.noCore);
  errno = saved;
  raise(signo);
}

void OnSignal(int signo) {
  switch (signo) {
    case SIGTSTP: gPending.suspend = true; break;
    case SIGCONT: gPending.resume = true; break;
    case SIGWINCH: gPending.resize = true; break;
    case SIGINT: gPending.interrupt = true; break;
    default: {
      int none = 0;
      gPending.stop.compare_exchange_strong(none, signo);
      break;
    }
  }
  RealClock::WakeFromSignal(gPending.wakeFd.load());
}

void Install(int signo, struct sigaction* saved, bool* installed,
             void (*handler)(int) = OnSignal, int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(signo, nullptr, saved) != 0) return;
  if (saved->sa_handler == SIG_IGN) return;
  *installed = sigaction(signo, &action, nullptr) == 0;
}

}  // namespace

SignalWatch::SignalWatch(int wakeFd) {
  if (gPending.watched.exchange(true)) throw std::logic_error("signals are already watched");
  gPending.stop = 0;
  gPending.interrupt = gPending.suspend = gPending.resume = gPending.resize = false;
  gPending.wakeFd = wakeFd;
  for (int i = 0; i < 6; ++i) Install(kSignals[i], &saved_[i], &installed_[i]);

  gRestore.armed = false;
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  gRestore.noCore = {0, core.rlim_max};
  const std::size_t stackSize = std::max<std::size_t>(SIGSTKSZ, 64 * 1024);
  altStack_ = std::make_unique<char[]>(stackSize);
  stack_t stack{};
  stack.ss_sp = altStack_.get();
  stack.ss_size = stackSize;
  altStackSet_ = sigaltstack(&stack, &savedAltStack_) == 0;
  for (int i = 0; i < 5; ++i)
    Install(kFatalSignals[i], &savedFatal_[i], &installedFatal_[i], OnFatalSignal,
            SA_RESETHAND | SA_ONSTACK);
}

SignalWatch::~SignalWatch() {
  ForgetTerminalRestore();
  for (int i = 0; i < 5; ++i)
    if (installedFatal_[i]) sigaction(kFatalSignals[i], &savedFatal_[i], nullptr);
  if (altStackSet_) sigaltstack(&savedAltStack_, nullptr);
  for (int i = 0; i < 6; ++i)
    if (installed_[i]) sigaction(kSignals[i], &saved_[i], nullptr);
  gPending.wakeFd = -1;
  gPending.watched = false;
}

int SignalWatch::TakeStopSignal() { return gPending.stop.exchange(0); }
bool SignalWatch::TakeInterrupt() { return gPending.interrupt.exchange(false); }
bool SignalWatch::TakeSuspend() { return gPending.suspend.exchange(false); }
bool SignalWatch::TakeContinue() { return gPending.resume.exchange(false); }
bool SignalWatch::TakeResize() { return gPending.resize.exchange(false); }

void SignalWatch::SuspendProcess() {
  if (!installed_[kSuspendIndex]) return;
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous;
  pthread_sigmask(SIG_UNBLOCK, &tstp, &previous);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

int EndBySignal(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  return 128 + signal;
}

void SignalWatch::PrepareTerminalRestore(int fd, const termios& mode, std::string_view bytes) {
  gRestore.armed = false;
  gRestore.fd = fd;
  gRestore.mode = mode;
  gRestore.length = std::min(bytes.size(), sizeof gRestore.bytes);
  std::memcpy(gRestore.bytes, bytes.data(), gRestore.length);
  gRestore.armed = true;
}

void SignalWatch::ForgetTerminalRestore() { gRestore.armed = false; }

}  // namespace px3

#include "platform/process/signal_watch.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/time/real_clock.h"

namespace px3 {
namespace {

// The signals that are recorded, when the watch records stops.
constexpr int kRecordedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
// The stops among them, which end the program when they are not recorded.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The other signals whose default action ends the program (the real-time
// signals are added at run time: their first number depends on the C library).
constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,  SIGABRT, SIGILL,
                                 SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2, SIGALRM, SIGXCPU,
                                 SIGVTALRM, SIGPROF, SIGPWR, SIGSTKFLT, SIGIO, SIGPIPE};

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

// The temporary files the fatal signals' handler removes. A place is taken
// (kFilling) by one mark, which writes its path and then arms it; the
// handler removes only armed paths, and a mark disarms its place before it
// gives it up.
enum PlaceState : int { kFree, kFilling, kArmed };
struct TemporaryPlace {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};
TemporaryPlace gTemporaries[16];  // NOLINT: reachable from signal handlers only through here

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only write, tcsetattr, unlink, setrlimit and raise: calls that are safe in
// a handler. SA_RESETHAND has already put back the default action, which
// runs when the signal, raised again, is delivered (a fault happens again as
// the handler returns).
void OnFatalSignal(int signo) {
  const int saved = errno;
  if (gRestore.armed.exchange(false)) {
    WriteAll(gRestore.fd, gRestore.bytes, gRestore.length);
    tcsetattr(gRestore.fd, TCSANOW, &gRestore.mode);
  }
  for (TemporaryPlace& place : gTemporaries)
    if (place.state.load() == kArmed) unlink(place.path);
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

// Installs `handler` for `signo` unless the signal was ignored or already
// had a handler of its own (a device's wake-up signal).
void Install(int signo, struct sigaction* saved, bool* installed, void (*handler)(int),
             int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(signo, nullptr, saved) != 0) return;
  if (saved->sa_handler != SIG_DFL || (saved->sa_flags & SA_SIGINFO)) return;
  *installed = sigaction(signo, &action, nullptr) == 0;
}

void InstallFatal(int signo, struct sigaction* saved, bool* installed) {
  Install(signo, saved, installed, OnFatalSignal, SA_RESETHAND | SA_ONSTACK);
}

}  // namespace

SignalWatch::SignalWatch(int wakeFd, SignalWatchOptions options) {
  if (gPending.watched.exchange(true)) throw std::logic_error("les signaux sont déjà surveillés");
  gPending.stop = 0;
  gPending.interrupt = gPending.suspend = gPending.resume = gPending.resize = false;
  gPending.wakeFd = wakeFd;
  if (options.recordStops)
    for (int signo : kRecordedSignals)
      Install(signo, &saved_[signo], &installed_[signo], OnSignal, SA_RESTART);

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
  for (int signo : kFatalSignals) InstallFatal(signo, &saved_[signo], &installed_[signo]);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX && signo < kSignalCount; ++signo)
    InstallFatal(signo, &saved_[signo], &installed_[signo]);
  if (!options.recordStops)
    for (int signo : kStopSignals) InstallFatal(signo, &saved_[signo], &installed_[signo]);

  // A write past the size limit then fails, and is reported, instead of
  // ending the program in the middle of a save.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  installed_[SIGXFSZ] = sigaction(SIGXFSZ, &ignore, &saved_[SIGXFSZ]) == 0;
}

SignalWatch::~SignalWatch() {
  ForgetTerminalRestore();
  for (int signo = 1; signo < kSignalCount; ++signo) {
    if (!installed_[signo]) continue;
    // A handler set since (a device's wake-up signal) stays.
    struct sigaction now {};
    if (sigaction(signo, nullptr, &now) != 0) continue;
    if (now.sa_handler == OnFatalSignal || now.sa_handler == OnSignal ||
        now.sa_handler == SIG_IGN || now.sa_handler == SIG_DFL)
      sigaction(signo, &saved_[signo], nullptr);
  }
  if (altStackSet_) sigaltstack(&savedAltStack_, nullptr);
  gPending.wakeFd = -1;
  gPending.watched = false;
}

int SignalWatch::TakeStopSignal() { return gPending.stop.exchange(0); }
bool SignalWatch::TakeInterrupt() { return gPending.interrupt.exchange(false); }
bool SignalWatch::TakeSuspend() { return gPending.suspend.exchange(false); }
bool SignalWatch::TakeContinue() { return gPending.resume.exchange(false); }
bool SignalWatch::TakeResize() { return gPending.resize.exchange(false); }

void SignalWatch::SuspendProcess() {
  if (!installed_[SIGTSTP]) return;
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

RemovedOnFatalSignal::RemovedOnFatalSignal(const std::filesystem::path& path) {
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  if (error || absolute.size() >= PATH_MAX) return;
  for (int i = 0; i < static_cast<int>(std::size(gTemporaries)); ++i) {
    TemporaryPlace& place = gTemporaries[i];
    int free = kFree;
    if (!place.state.compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(place.path, absolute.c_str(), absolute.size() + 1);
    place.state = kArmed;
    slot_ = i;
    return;
  }
}

void RemovedOnFatalSignal::Release() {
  if (slot_ < 0) return;
  TemporaryPlace& place = gTemporaries[slot_];
  place.state = kFilling;  // disarmed before the place is given up
  place.state = kFree;
  slot_ = -1;
}

}  // namespace px3

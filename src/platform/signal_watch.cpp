#include "platform/signal_watch.h"

#include <atomic>
#include <stdexcept>

#include "platform/real_clock.h"

namespace px3 {
namespace {

constexpr int kSignals[6] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSuspendIndex = 3;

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

void Install(int signo, struct sigaction* saved, bool* installed) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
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
}

SignalWatch::~SignalWatch() {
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

}  // namespace px3

#include "platform/time/real_clock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/text/error_text.h"
#include "platform/process/stop.h"

namespace px3 {

RealClock::RealClock() {
  // An eventfd is a counter: any number of wake-ups before the waiter runs
  // add up, one read drains them, and a write never blocks.
  notifyFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (notifyFd_ < 0)
    Stop(kExitIoError, std::string("impossible de créer le descripteur d'événements de l'horloge : ") +
                           SystemErrorText(errno));
}

RealClock::~RealClock() { close(notifyFd_); }

namespace {

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

Clock::Ms RealClock::Now() { return MonotonicNs() / 1'000'000; }

Clock::Us RealClock::NowUs() { return MonotonicNs() / 1000; }

void RealClock::WakeFromSignal(int fd) noexcept {
  if (fd < 0) return;
  const int saved = errno;
  const std::uint64_t one = 1;
  // A full counter (2^64 - 2 pending wake-ups) already wakes the waiter.
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
  errno = saved;
}

void RealClock::Notify() { WakeFromSignal(notifyFd_); }

void RealClock::DrainNotify() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = read(notifyFd_, &count, sizeof count);
}

void RealClock::WatchFd(int fd, ReadableHandler onReadable) {
  UnwatchFd(fd);
  watches_.push_back({fd, std::move(onReadable)});
}

void RealClock::UnwatchFd(int fd) {
  std::erase_if(watches_, [fd](const Watch& w) { return w.fd == fd; });
}

int RealClock::AddWakeHandler(WakeHandler handler) {
  wakeHandlers_.push_back({nextHandle_, std::move(handler)});
  return nextHandle_++;
}

void RealClock::RemoveWakeHandler(int handle) {
  std::erase_if(wakeHandlers_, [handle](const WakeEntry& e) { return e.handle == handle; });
}

bool RealClock::WaitUntil(Ms deadline, const std::function<bool()>& ready) {
  return WaitUntilUs(MsToUs(deadline), ready);
}

void RealClock::SleepUntilUs(Us deadline) {
  if (deadline >= kForeverUs / 1000) {
    WaitUntilUs(deadline, [] { return false; });
    return;
  }
  const timespec at{static_cast<time_t>(deadline / 1'000'000), static_cast<long>(deadline % 1'000'000) * 1000};
  // Interrupted by a signal, it sleeps on to the same moment.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) continue;
}

bool RealClock::WaitUntilUs(Us deadline, const std::function<bool()>& ready) {
  std::vector<pollfd> fds;
  for (;;) {
    if (ready()) return true;
    timespec timeout{};
    timespec* limit = nullptr;
    // The sleep ends at the deadline, or earlier for a task that falls due.
    const Us taskAt = MsToUs(NextTaskTime());
    if (deadline < kForeverUs / 1000 && MonotonicNs() >= deadline * 1000) return false;
    const Us until = std::min(deadline, taskAt);
    if (until < kForeverUs / 1000) {
      // The time left to the deadline's microsecond, counted from now in
      // nanoseconds: the kernel never wakes the wait before it ends.
      const std::int64_t left = std::max<std::int64_t>(until * 1000 - MonotonicNs(), 0);
      timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
      limit = &timeout;
    }

    fds.assign(1, pollfd{notifyFd_, POLLIN, 0});
    for (const Watch& w : watches_) fds.push_back({w.fd, POLLIN, 0});
    const int n = ppoll(fds.data(), static_cast<nfds_t>(fds.size()), limit, nullptr);
    if (n < 0 && errno != EINTR)
      Stop(kExitIoError, std::string("l'attente a échoué : ") + SystemErrorText(errno));

    if (n > 0) {
      if (fds[0].revents != 0) DrainNotify();
      // A handler may unwatch descriptors, so look each one up again.
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        auto it = std::find_if(watches_.begin(), watches_.end(),
                               [&](const Watch& w) { return w.fd == fds[i].fd; });
        if (it != watches_.end()) {
          ReadableHandler handler = it->onReadable;
          handler(fds[i].revents);
        }
      }
    }
    // Copied, so a handler may add or remove handlers.
    std::vector<WakeEntry> wake = wakeHandlers_;
    for (const WakeEntry& e : wake) e.handler();
    RunDueTasks(Now());
  }
}

}  // namespace px3

#pragma once
// Writing to a pipe, FIFO or device whose reader is gone raises SIGPIPE,
// which would end the program. While a guard lives, the calling thread has
// SIGPIPE blocked, so such a write fails with EPIPE instead; a SIGPIPE left
// pending is taken away before the old mask comes back.
#include <signal.h>

namespace px3 {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_{};
  bool wasBlocked_ = false;
};

}  // namespace px3

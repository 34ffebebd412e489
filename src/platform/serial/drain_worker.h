#pragma once
// Waits for a serial line's output to leave, with a time limit. The kernel's
// wait (tcdrain) has none, and a wedged USB adapter would hold the program in
// it for good; so the wait runs on a worker thread and the caller gives up at
// its deadline, the worker still waiting in the background.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace px3 {

class DrainWorker {
 public:
  // Blocks until every byte written so far has left; true then, false when
  // a signal interrupted it (it is called again unless the worker stops).
  using Drain = std::function<bool()>;
  // Makes a Drain blocked on `worker` return soon (by a signal). It may be
  // called more than once, in case the first one came too early.
  using Interrupt = std::function<void(std::thread& worker)>;

  DrainWorker(Drain drain, Interrupt interrupt);
  // Stops the worker, interrupting a drain that is still blocked.
  ~DrainWorker();
  DrainWorker(const DrainWorker&) = delete;
  DrainWorker& operator=(const DrainWorker&) = delete;

  // Has the output drained once more, by a drain that starts after this
  // call, and waits for it at most `limit`. False when the limit passed
  // first: the drain goes on, and a later call waits for it again.
  bool WaitDrained(std::chrono::microseconds limit);

  // True while a drain that a caller gave up on has not finished.
  bool stuck() const;

 private:
  void Run();

  Drain drain_;
  Interrupt interrupt_;
  mutable std::mutex mutex_;
  std::condition_variable requested_;
  std::condition_variable finished_;
  std::uint64_t requests_ = 0;  // drains asked for
  std::uint64_t served_ = 0;    // requests the last finished drain covered
  bool draining_ = false;
  bool gaveUp_ = false;
  bool stopping_ = false;
  bool exited_ = false;
  std::thread worker_;
};

}  // namespace px3

#pragma once
// The board's current state, kept by a thread of its own: read again when
// the benches NOTIFY a change (a few at once read once), every
// kRefreshMs besides (a heartbeat that stops sends nothing), and tried
// again every kRetryMs while the server is away, the last state read kept
// meanwhile and marked so. The page's live updates and every request read
// the newest snapshot; nothing waits for the database but this thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "board/board_state.h"
#include "platform/time/real_clock.h"

namespace px3::board {

inline constexpr Clock::Ms kRefreshMs = 5000;
inline constexpr Clock::Ms kRetryMs = 3000;
// How long a change waits for the ones that follow it.
inline constexpr Clock::Ms kGatherMs = 200;

// Where the state comes from.
class BoardSource {
 public:
  virtual ~BoardSource() = default;
  // The state now; a server away gives reachable false and why.
  virtual BoardState Read() = 0;
  // A descriptor that becomes readable when something changed (-1: none),
  // and what takes in what came on it: whether something changed (or the
  // connection was lost, which changes the state too).
  virtual int ChangesFd() { return -1; }
  virtual bool TakeChanges() { return false; }
};

struct Snapshot {
  std::uint64_t number = 0;  // one more at each read
  BoardState state;
  std::string body;  // BoardBody(state)
};

class BoardFeed {
 public:
  // Reads once before returning, then keeps reading on its thread.
  explicit BoardFeed(std::unique_ptr<BoardSource> source);
  ~BoardFeed();
  BoardFeed(const BoardFeed&) = delete;
  BoardFeed& operator=(const BoardFeed&) = delete;

  std::shared_ptr<const Snapshot> Current() const;
  // A snapshot newer than number `seen`, or the current one once `wait`
  // has passed; nothing once the feed stops.
  std::shared_ptr<const Snapshot> WaitNewer(std::uint64_t seen, std::chrono::milliseconds wait);
  // Wakes every waiter with nothing and ends the thread.
  void Stop();

 private:
  void Publish(BoardState state);
  void Loop();

  std::unique_ptr<BoardSource> source_;
  RealClock clock_;  // the thread's waits

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::shared_ptr<const Snapshot> current_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace px3::board

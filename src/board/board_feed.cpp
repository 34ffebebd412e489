/*
 * Keeps the newest BoardState as an immutable numbered snapshot, its HTML already rendered. The
 * constructor publishes the first one, then the thread runs Loop, which waits on clock_, reads the
 * source and publishes again. Readers share the snapshot through current_, under mutex_, and sleep
 * on changed_ until its number moves or Stop ends them.
 */
#include "board/board_feed.h"

#include "board/board_page.h"

namespace px3::board {

BoardFeed::BoardFeed(std::unique_ptr<BoardSource> source) : source_(std::move(source)) {
  // Must come before the thread: Loop and WaitNewer use current_ without testing it for null.
  Publish(source_->Read());
  thread_ = std::thread([this] { Loop(); });
}

BoardFeed::~BoardFeed() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

void BoardFeed::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  clock_.Notify();
}

std::shared_ptr<const Snapshot> BoardFeed::Current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

std::shared_ptr<const Snapshot> BoardFeed::WaitNewer(std::uint64_t seen,
                                                     std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [&] { return stopping_ || current_->number != seen; });
  if (stopping_) return nullptr;
  return current_;
}

void BoardFeed::Publish(BoardState state) {
  std::shared_ptr<const Snapshot> previous = Current();
  if (!state.reachable && previous) {
    // What was last read stays on the page, under the notice.
    BoardState kept = previous->state;
    // The kept state's now stays that of the last good read, so the page dates what it shows by
    // it.
    kept.reachable = false;
    kept.problem = state.problem;
    state = std::move(kept);
  }
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->number = previous ? previous->number + 1 : 1;
  // Rendered before the lock is taken, so readers never wait for it.
  snapshot->body = BoardBody(state);
  snapshot->state = std::move(state);
  {
    std::lock_guard lock(mutex_);
    current_ = std::move(snapshot);
  }
  changed_.notify_all();
}

void BoardFeed::Loop() {
  const auto stopping = [this] {
    std::lock_guard lock(mutex_);
    return stopping_;
  };
  while (!stopping()) {
    bool changed = false;
    const int fd = source_->ChangesFd();
    if (fd >= 0) clock_.WatchFd(fd, [&](short) { changed = source_->TakeChanges() || changed; });
    const bool reachable = Current()->state.reachable;
    clock_.WaitFor(reachable ? kRefreshMs : kRetryMs, [&] { return changed || stopping(); });
    if (fd >= 0) clock_.UnwatchFd(fd);
    if (changed) {
      // The changes that come with this one are read with it.
      clock_.WaitFor(kGatherMs, stopping);
      // Drained before the read: a change that comes later wakes the next turn.
      source_->TakeChanges();
    }
    if (stopping()) break;
    Publish(source_->Read());
  }
}

}  // namespace px3::board

#pragma once
// How far a transfer has come, shown as a percentage in the bottom line of
// its progress window's frame. The conversation's progress drives it, and it
// is drawn a few times a second at most, so that a slow terminal line is
// not flooded.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/time/clock.h"
#include "set/outcome.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// The whole percentage of `total` that `done` is, from 0 to 100.
int TransferPercent(std::size_t done, std::size_t total);

// Whether `percent` is to be drawn now, given what is shown and how long ago
// it was drawn: a new value at most every `interval`, except the final 100,
// which is never held back.
bool ProgressDue(std::optional<int> shown, int percent, Clock::Ms sinceShown, Clock::Ms interval);

// The percentage text of the frame: "42 %".
std::string ProgressText(int percent);

// Shows the progress of a conversation's operation in `window` (framed and
// open): 0 % at once, then as the operation reports. A value held back is
// drawn when its interval has passed, even when no report follows it (a
// set that stalls), so the last value reported is always the one shown.
class TransferProgress {
 public:
  static constexpr Clock::Ms kInterval = 250;

  TransferProgress(Console& console, Window& window);
  ~TransferProgress();
  TransferProgress(const TransferProgress&) = delete;
  TransferProgress& operator=(const TransferProgress&) = delete;

  void Report(const set::Progress& progress);
  // What the operation reports to, while this lives.
  set::ProgressReport Reporter() {
    return [this](const set::Progress& progress) { Report(progress); };
  }

 private:
  void Show(int percent);
  void Draw(int percent, Clock::Ms now);

  Console& console_;
  Window& window_;
  std::optional<int> shown_;
  Clock::Ms shownAt_ = 0;
  int latest_ = 0;                             // the last value reported
  std::optional<Clock::TaskId> heldBack_;      // the drawing of a value held back
};

}  // namespace px3

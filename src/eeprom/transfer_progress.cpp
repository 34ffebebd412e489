/*
 * Shows a transfer's percentage in the bottom title of its window without redrawing at every
 * report. Show draws at once when ProgressDue allows it, and otherwise leaves one clock task to
 * draw the latest percentage when the interval ends. Draw cancels that task, as its own drawing is
 * newer.
 */
#include "eeprom/transfer_progress.h"

#include <string>

namespace px3 {

int TransferPercent(std::size_t done, std::size_t total) {
  return set::Progress{set::Stage::kReading, done, total}.percent();
}

bool ProgressDue(std::optional<int> shown, int percent, Clock::Ms sinceShown, Clock::Ms interval) {
  if (!shown) return true;
  if (*shown == percent) return false;
  return percent == 100 || sinceShown >= interval;
}

std::string ProgressText(int percent) { return std::to_string(percent) + " %"; }

TransferProgress::TransferProgress(Console& console, Window& window)
    : console_(console), window_(window) {
  Show(0);
}

TransferProgress::~TransferProgress() {
  // The task captures this, so it must not outlive the object.
  if (heldBack_) console_.clock().CancelTask(*heldBack_);
}

void TransferProgress::Report(const set::Progress& progress) { Show(progress.percent()); }

void TransferProgress::Show(int percent) {
  latest_ = percent;
  const Clock::Ms now = console_.clock().Now();
  if (ProgressDue(shown_, percent, now - shownAt_, kInterval)) {
    Draw(percent, now);
    return;
  }
  // One waiting task is enough: it reads latest_ when it runs, so reports arriving meanwhile only
  // update that field.
  if (heldBack_ || percent == shown_) return;
  // Held back: drawn once its interval has passed, whatever comes meanwhile.
  heldBack_ = console_.clock().RunAt(shownAt_ + kInterval, [this] {
    heldBack_.reset();
    if (latest_ != shown_) Draw(latest_, console_.clock().Now());
  });
}

void TransferProgress::Draw(int percent, Clock::Ms now) {
  if (heldBack_) {
    console_.clock().CancelTask(*heldBack_);
    heldBack_.reset();
  }
  window_.SetBottomTitle(ProgressText(percent));
  shown_ = percent;
  shownAt_ = now;
  console_.Present();  // the exchange waits on the clock: nothing else shows it
}

}  // namespace px3

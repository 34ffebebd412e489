/*
 * Shows the link's byte counts as a percentage in the window's bottom title, limiting how often
 * the screen is redrawn.
 */
#include "link/transfer_progress.h"

#include <string>

#include "link/programmed_bytes.h"

namespace px3 {

int TransferPercent(std::size_t done, std::size_t total) {
  if (total == 0 || done >= total) return 100;
  // Rounded down, so 100 appears only once everything is done: 199 of 200 gives 99.
  return static_cast<int>(done * 100 / total);
}

bool ProgressDue(std::optional<int> shown, int percent, Clock::Ms sinceShown, Clock::Ms interval) {
  if (!shown) return true;
  if (*shown == percent) return false;
  // 100 skips the interval, as no later report would come to show it.
  return percent == 100 || sinceShown >= interval;
}

std::string ProgressText(int percent) { return std::to_string(percent) + " %"; }

TransferProgress::TransferProgress(Console& console, Window& window, SRecordLink& link)
    : console_(console), window_(window), link_(link) {
  Report(0);
  link_.SetProgressReport([this](std::size_t done) { Report(done); });
}

// The callback holds this object's address, so the link must drop it before the object goes.
TransferProgress::~TransferProgress() { link_.SetProgressReport({}); }

void TransferProgress::Report(std::size_t bytesDone) {
  const int percent = TransferPercent(bytesDone, kProgrammedByteCount);
  const Clock::Ms now = console_.clock().Now();
  if (!ProgressDue(shown_, percent, now - shownAt_, kInterval)) return;
  window_.SetBottomTitle(ProgressText(percent));
  shown_ = percent;
  shownAt_ = now;
  console_.Present();  // the exchange waits on the clock: nothing else shows it
}

}  // namespace px3

/*
 * Shows a transfer's progress as a percentage, written only when it changes. The last value shown
 * decides whether a report prints anything, and an open bar is given its line end at 100 % or by
 * the destructor.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <ostream>

namespace px3::cli {
namespace {

constexpr int kBarWidth = 20;

}  // namespace

std::string ProgressBarText(int percent) {
  const int p = std::clamp(percent, 0, 100);
  // Rounds down: 50 gives 10 marks, 99 gives 19, and only 100 fills the bar.
  const int filled = p * kBarWidth / 100;
  std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] ";
  const std::string number = std::to_string(p);
  return text + std::string(3 - number.size(), ' ') + number + " %";
}

ProgressLine::ProgressLine(std::ostream& os, bool onTerminal, std::string_view label,
                           std::size_t total)
    : os_(os), onTerminal_(onTerminal), label_(label), total_(std::max<std::size_t>(total, 1)) {}

ProgressLine::~ProgressLine() {
  if (barOpen_) os_ << "\n" << std::flush;
}

void ProgressLine::Report(std::size_t done) {
  // total_ is at least 1, so an empty transfer does not divide by zero, and a done beyond the
  // total stays at 100.
  const int percent = static_cast<int>(std::min(done, total_) * 100 / total_);
  if (percent == shown_) return;
  if (onTerminal_) {
    os_ << "\r" << label_ << " " << ProgressBarText(percent) << std::flush;
    barOpen_ = percent < 100;
    if (!barOpen_) os_ << "\n" << std::flush;
  } else {
    // A line at each quarter reached (and the first report).
    if (shown_ >= 0 && percent / 25 == shown_ / 25) return;
    // Going from 24 to 27 prints 25, the quarter reached.
    os_ << label_ << " : " << (percent / 25) * 25 << " %\n" << std::flush;
  }
  shown_ = percent;
}

}  // namespace px3::cli

/*
 * Writes what a fleet run has to say on standard output and standard error. Follow sets up one
 * view per port and keeps the queue's address, so it must come before Show and End, and the queue
 * must last until End. Show updates the event's port, then redraws the whole block on a terminal,
 * or elsewhere appends a plain line when the event says something. Notices from other threads wait
 * behind a mutex until the next Show or End writes them.
 */
#include "fleet/fleet_screen.h"

#include <algorithm>
#include <utility>

#include "platform/text/printable_text.h"
#include "platform/text/wrapped_text.h"

namespace px3::fleet {

FleetScreen::FleetScreen(ScreenStreams streams)
    : out_(streams.out),
      err_(streams.err),
      linesOut_(streams.terminal && streams.rawErr ? *streams.rawErr : streams.err),
      terminal_(streams.terminal) {}

void FleetScreen::Say(std::string_view line) { err_ << line << "\n"; }

void FleetScreen::SayWrapped(std::string_view line) {
  err_ << Wrapped(line, kTextColumns, 6);
}

void FleetScreen::Post(std::string notice) {
  std::lock_guard lock(noticesMutex_);
  notices_.push_back(std::move(notice));
}

void FleetScreen::Follow(const std::vector<std::string>& ports, const FleetQueue& queue) {
  queue_ = &queue;
  views_.clear();
  for (const std::string& name : ports) {
    views_.push_back({.name = name});
    nameWidth_ = std::max(nameWidth_, name.size());
  }
}

void FleetScreen::Show(const PortEvent& event) {
  ShowNotices();
  views_[event.port].Apply(event);
  if (terminal_) {
    Redraw();
  } else if (!event.said.empty()) {
    linesOut_ << EventLine(views_[event.port].name, event) << "\n" << std::flush;
  }
}

void FleetScreen::End() {
  ShowNotices();
  if (terminal_) {
    Redraw();
  } else {
    linesOut_ << SummaryLine(queue_->Counts()) << "\n";
  }
  linesOut_ << std::flush;
}

void FleetScreen::ShowNotices() {
  std::vector<std::string> notices;
  {
    std::lock_guard lock(noticesMutex_);
    // Taken out whole under the lock and written after it, so Post never waits for the terminal.
    notices = std::exchange(notices_, {});
  }
  for (const std::string& notice : notices) {
    // Above the ports' lines, which are drawn again below it.
    if (terminal_ && drawn_) linesOut_ << "\x1b[" << views_.size() + 1 << "A";
    if (terminal_) linesOut_ << "\r\x1b[J";
    // Cut to the terminal's width there, one line each in a log.
    const std::string line = Printable("px3 fleet program : " + notice);
    linesOut_ << (terminal_ ? Wrapped(line, kViewWidth, 6) : line + "\n");
    // Only the first notice climbs: with 3 ports it goes up 4 lines, summary included, and erases
    // them; a second one simply follows it.
    drawn_ = false;
  }
  if (terminal_ && !notices.empty()) Redraw();
}

void FleetScreen::Redraw() {
  err_.flush();  // anything said before goes first
  if (drawn_) linesOut_ << "\x1b[" << views_.size() + 1 << "A";
  for (const PortView& view : views_)
    linesOut_ << "\r\x1b[K" << Printable(PortLine(view, nameWidth_)) << "\n";
  linesOut_ << "\r\x1b[K" << SummaryLine(queue_->Counts()) << "\n" << std::flush;
  drawn_ = true;
}

std::string FleetScreen::Printable(const std::string& text) const {
  return &linesOut_ == &err_ ? text : PrintableText(text);
}

}  // namespace px3::fleet

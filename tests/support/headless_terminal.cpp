/*
 * Plays a user at the keyboard and keeps the screen for tests to read. Scripted keys stay in
 * script_ until the clock reports an idle wait, then pass one at a time through Release into
 * waiting_, from which TakeKey serves bytes. Present copies the grid, and the text and attribute
 * readers work on that last copy. The handlers given to the clock hold this object's address, so
 * it must stay in place while the clock can call them.
 */
#include "headless_terminal.h"

#include <cstdio>
#include <stdexcept>

#include "platform/text/cp437.h"

namespace px3::testing {

HeadlessTerminal::HeadlessTerminal(VirtualClock& clock, bool monochrome)
    : clock_(clock), monochrome_(monochrome) {
  clock_.AddIdleHandler([this] {
    if (recording_) screens_.push_back(Text());
    if (onKeyWait_) onKeyWait_();
    // Tested after the hook, so a key the hook types into an empty script still goes out in this
    // wait.
    if (script_.empty()) return false;
    Release(script_.front());
    script_.pop_front();
    return true;
  });
  clock_.SetStallHandler([this] {
    throw std::logic_error("the program waits for a key and the script is empty; screen:\n" +
                           Dump());
  });
}

void HeadlessTerminal::Release(const Key& k) {
  if (k.interrupt) {
    interrupted_ = true;
    return;
  }
  // F1 becomes the bytes 0 and 59, so it takes two TakeKey calls.
  if (k.extended) waiting_.push_back(0);
  waiting_.push_back(k.code);
}

void HeadlessTerminal::TypeText(std::string_view cp437) {
  for (char c : cp437) Type(Key::Plain(static_cast<std::uint8_t>(c)));
}

void HeadlessTerminal::TypeAt(Clock::Ms when, Key k) {
  clock_.ScheduleAt(when, [this, k] { Release(k); });
}

std::uint8_t HeadlessTerminal::TakeKey() {
  std::uint8_t c = waiting_.front();
  waiting_.pop_front();
  return c;
}

void HeadlessTerminal::Present(const ScreenGrid& grid, const CursorState& cursor) {
  shown_ = grid;
  cursor_ = cursor;
  ++presents_;
  if (onPresent_) onPresent_();
}

std::string HeadlessTerminal::RowSlice(int y, int x1, int x2) const {
  std::string s;
  // Both ends count, and a character outside ASCII takes several bytes, so the string's size is
  // not the width.
  for (int x = x1; x <= x2; ++x) AppendUtf8(s, kCp437ToUnicode[shown_.at(x, y).ch]);
  return s;
}

std::string HeadlessTerminal::Row(int y) const { return RowSlice(y, 1, shown_.columns()); }

std::string HeadlessTerminal::Text() const {
  std::string s;
  for (int y = 1; y <= shown_.rows(); ++y) {
    if (y > 1) s += '\n';
    s += Row(y);
  }
  return s;
}

std::string HeadlessTerminal::Attributes() const {
  std::string s;
  // Two hex digits and the closing NUL.
  char buf[3];
  for (int y = 1; y <= shown_.rows(); ++y) {
    if (y > 1) s += '\n';
    for (int x = 1; x <= shown_.columns(); ++x) {
      std::snprintf(buf, sizeof buf, "%02X", shown_.at(x, y).attr);
      s += buf;
    }
  }
  return s;
}

std::string HeadlessTerminal::Dump() const {
  std::string s;
  for (int y = 1; y <= shown_.rows(); ++y) {
    char num[16];
    std::snprintf(num, sizeof num, "%2d|", y);
    s += num + Row(y) + "|\n";
  }
  return s;
}

int HeadlessTerminal::bells() const {
  int n = 0;
  for (const auto& s : sounds_) n += s.kind == SoundEvent::kBell;
  return n;
}

}  // namespace px3::testing

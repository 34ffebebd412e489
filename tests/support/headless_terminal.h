#pragma once
// A terminal for tests: keys come from a script, the screen is read back as
// two plain-text grids (characters as UTF-8, attributes as hex digits), and
// sounds are recorded.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"
#include "virtual_clock.h"

namespace px3::testing {

// One scripted key press: a plain code, or an extended key (0 + scan code).
// Or a Ctrl-C, which the terminal hands over as a request to quit.
struct Key {
  std::uint8_t code;
  bool extended = false;
  bool interrupt = false;
  static Key Plain(std::uint8_t c) { return {c, false}; }
  static Key Ext(std::uint8_t scan) { return {scan, true}; }
  static Key Interrupt() { return {0, false, true}; }
};

namespace key {
inline const Key Enter = Key::Plain(13);
inline const Key Esc = Key::Plain(27);
inline const Key Backspace = Key::Plain(8);
inline const Key F1 = Key::Ext(59);
inline const Key F10 = Key::Ext(68);
inline const Key Home = Key::Ext(71);
inline const Key Up = Key::Ext(72);
inline const Key PgUp = Key::Ext(73);
inline const Key Left = Key::Ext(75);
inline const Key Right = Key::Ext(77);
inline const Key End = Key::Ext(79);
inline const Key Down = Key::Ext(80);
inline const Key PgDn = Key::Ext(81);
inline const Key Ins = Key::Ext(82);
inline const Key Del = Key::Ext(83);
inline const Key CtrlC = Key::Interrupt();
}  // namespace key

struct SoundEvent {
  enum Kind { kTone, kSilence, kBell } kind;
  int hertz = 0;
  Clock::Ms at = 0;
};

class HeadlessTerminal : public Terminal {
 public:
  // Scripted keys are typed one at a time, each when the program waits for a
  // key with nothing else to do (as a user who watches the screen would).
  explicit HeadlessTerminal(VirtualClock& clock, bool monochrome = false);

  void Type(Key k) { script_.push_back(k); }
  void Type(std::initializer_list<Key> ks) { for (const Key& k : ks) Type(k); }
  // Types the characters of a CP437 text, one key each.
  void TypeText(std::string_view cp437);
  // Makes a key arrive at a given time, whatever the program is doing.
  void TypeAt(Clock::Ms when, Key k);
  std::size_t keysLeft() const { return script_.size() + waiting_.size(); }

  // Called each time the program waits for a key with nothing else to do,
  // before the next scripted key is typed; it may type more keys.
  void OnKeyWait(std::function<void()> hook) { onKeyWait_ = std::move(hook); }
  // Called after each present, with the new screen shown.
  void OnPresent(std::function<void()> hook) { onPresent_ = std::move(hook); }
  // The screen at each such wait, in order (kept when recording is on).
  void RecordScreens() { recording_ = true; }
  const std::vector<std::string>& screens() const { return screens_; }

  // Screen read-back: rows of UTF-8 text, and rows of attribute hex pairs.
  std::string Text() const;                 // 25 lines joined by '\n'
  std::string Row(int y) const;             // one row as UTF-8
  std::string RowSlice(int y, int x1, int x2) const;
  std::string Attributes() const;           // "1E1E..." per row
  std::uint8_t AttrAt(int x, int y) const { return shown_.at(x, y).attr; }
  const ScreenGrid& shown() const { return shown_; }
  const CursorState& cursor() const { return cursor_; }
  // A screen dump for failure messages.
  std::string Dump() const;

  const std::vector<SoundEvent>& sounds() const { return sounds_; }
  int bells() const;
  int presents() const { return presents_; }

  void Present(const ScreenGrid& grid, const CursorState& cursor) override;
  bool KeyWaiting() override { return !waiting_.empty(); }
  std::uint8_t TakeKey() override;
  bool TakeInterrupt() override { return std::exchange(interrupted_, false); }
  bool IsMonochrome() const override { return monochrome_; }
  bool HasSpeaker() const override { return true; }
  void Sound(int hertz) override { sounds_.push_back({SoundEvent::kTone, hertz, clock_.Now()}); }
  void NoSound() override { sounds_.push_back({SoundEvent::kSilence, 0, clock_.Now()}); }
  void Bell() override { sounds_.push_back({SoundEvent::kBell, 0, clock_.Now()}); }

 private:
  void Release(const Key& k);

  VirtualClock& clock_;
  bool monochrome_;
  std::deque<Key> script_;
  std::deque<std::uint8_t> waiting_;
  bool interrupted_ = false;
  ScreenGrid shown_{80, 25};
  CursorState cursor_;
  std::vector<SoundEvent> sounds_;
  std::function<void()> onKeyWait_;
  std::function<void()> onPresent_;
  bool recording_ = false;
  std::vector<std::string> screens_;
  int presents_ = 0;
};

}  // namespace px3::testing

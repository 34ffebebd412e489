#pragma once
// Screen tests of the value entry dialogs: scripted keys in stages, with the
// screen recorded between stages while the dialog waits for a key.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "tui/line_editor.h"
#include "ui_fixture.h"

namespace px3::testing {

using Script = std::vector<Key>;

inline Script T(std::string_view cp437) {
  Script s;
  for (char c : cp437) s.push_back(Key::Plain(static_cast<std::uint8_t>(c)));
  return s;
}
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Script operator+(Script a, Key k) {
  a.push_back(k);
  return a;
}

// The screen as it was shown while the program waited for a key.
struct Snapshot {
  ScreenGrid grid{80, 25};
  CursorState cursor;

  std::string Slice(int y, int x1, int x2) const {
    std::string s;
    for (int x = x1; x <= x2; ++x) AppendUtf8(s, kCp437ToUnicode[grid.at(x, y).ch]);
    return s;
  }
  std::uint8_t Attr(int x, int y) const { return grid.at(x, y).attr; }
  // The hint row without its centring blanks, keys shown as [key].
  std::string Hint(std::uint8_t keyAttribute) const {
    std::string s;
    bool inKey = false;
    for (int x = 1; x <= 80; ++x) {
      const bool key = grid.at(x, 25).attr == keyAttribute;
      if (key != inKey) s += key ? '[' : ']';
      inKey = key;
      AppendUtf8(s, kCp437ToUnicode[grid.at(x, 25).ch]);
    }
    if (inKey) s += ']';
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
  }
};

class DialogFixture : public UiFixture {
 protected:
  DialogFixture() {
    clock.AddIdleHandler([this] {
      if (stages_.empty()) return false;
      snapshots.push_back({terminal.shown(), terminal.cursor()});
      for (const Key& k : stages_.front()) terminal.Type(k);
      stages_.pop_front();
      return true;
    });
  }

  void Keys(const Script& keys) {
    for (const Key& k : keys) terminal.Type(k);
  }
  // When the keys typed so far are used up, the screen is recorded and these
  // keys are typed next.
  void SnapThen(const Script& keys) { stages_.push_back(keys); }

  int Beeps() const {
    int tones = 0;
    for (const auto& s : terminal.sounds()) tones += s.kind == SoundEvent::kTone && s.hertz == 782;
    return tones / 5;  // the alert melody plays its high note five times
  }
  int Bells() const { return terminal.bells(); }
  std::uint8_t KeyAttribute() {
    const HintColours& h = console.palette().hintColours;
    return static_cast<std::uint8_t>(h.keyBackground * 16 + h.keyForeground);
  }
  void ExpectAllKeysUsed() { EXPECT_EQ(terminal.keysLeft(), 0u); }

  EditorState editor;
  std::vector<Snapshot> snapshots;

 private:
  std::deque<Script> stages_;
};

}  // namespace px3::testing

#pragma once
// Screen tests of the functionality screens: the screens run from the
// configuration item "Fonctionnalités" at (7, 6), keys are scripted in
// stages and the screen is recorded between stages.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "image/codec.h"
#include "platform/cp437.h"
#include "radio/functionality_screens.h"
#include "scratch_dir.h"
#include "tui/line_editor.h"
#include "ui_fixture.h"

namespace px3::testing {

using Script = std::vector<Key>;

inline Script Text(std::string_view cp437) {
  Script s;
  for (char c : cp437) s.push_back(Key::Plain(static_cast<std::uint8_t>(c)));
  return s;
}
inline Script Downs(int n) { return Script(static_cast<std::size_t>(n), key::Down); }
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Script operator+(Script a, Key k) {
  a.push_back(k);
  return a;
}
inline Script Ups(int n) { return Script(static_cast<std::size_t>(n), key::Up); }
// Item `to` of a vertical menu chosen with the arrows from the highlighted
// item `from` (a menu keeps its highlight while an item's action runs).
inline Script Pick(int from, int to) {
  return (to >= from ? Downs(to - from) : Ups(from - to)) + key::Enter;
}
// Item n chosen in a menu that has just opened.
inline Script Item(int n) { return Pick(1, n); }

struct Snapshot {
  ScreenGrid grid{80, 25};
  std::string Slice(int y, int x1, int x2) const {
    std::string s;
    for (int x = x1; x <= x2; ++x) AppendUtf8(s, kCp437ToUnicode[grid.at(x, y).ch]);
    return s;
  }
  std::uint8_t Attr(int x, int y) const { return grid.at(x, y).attr; }
};

class FunctionalityFixture : public UiFixture {
 protected:
  // Where the configuration menu shows "Fonctionnalités"; the menu of the 15
  // items then opens at (5, 8), item n on row 7 + n.
  static constexpr int kItemX = 7, kItemY = 6;

  FunctionalityFixture() {
    std::string help;
    for (int n = 1; n <= 2000; ++n) help += "L" + std::to_string(n) + "\r\n";
    dir.WriteFile(kHelpFileName, help);
    clock.AddIdleHandler([this] {
      if (stages_.empty()) return false;
      snapshots.push_back({terminal.shown()});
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

  void RunScreens() {
    FunctionalityScreens screens(console, editor, config.functionalities);
    screens.Run(kItemX, kItemY);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_TRUE(stages_.empty());
  }

  EepromImage Encoded(std::uint8_t fill = 0) {
    EepromImage image;
    image.fill(fill);
    EncodeImage(config, image);
    return image;
  }
  static bool Bit(const EepromImage& image, std::size_t index, int bit) {
    return (image[index] >> bit) & 1;
  }

  // Row `line` of a panel whose inner area starts at (x1, y1), `width` wide.
  static std::string PanelLine(const Snapshot& s, const Rect& panel, int line) {
    return s.Slice(panel.y1 + line - 1, panel.x1, panel.x2);
  }
  static std::string Padded(std::string text, const Rect& panel) {
    int length = 0;  // in characters, the text is UTF-8
    for (unsigned char c : text) length += (c & 0xC0) != 0x80;
    return text + std::string(static_cast<std::size_t>(panel.width() - length), ' ');
  }

  ScratchDir dir;
  EditorState editor;
  RadioConfig config;
  std::vector<Snapshot> snapshots;

 private:
  std::deque<Script> stages_;
};

}  // namespace px3::testing

#pragma once
// Screen tests of the functionality screens: the screens run from the
// configuration item "Fonctionnalités" at (7, 6) of the real menu tree, keys
// are scripted in stages and the screen is recorded between stages.
#include <gtest/gtest.h>

#include <string>

#include "config_tree_fixture.h"
#include "help/help_viewer.h"
#include "image/codec.h"
#include "radio/functionality_screens.h"
#include "scratch_dir.h"

namespace px3::testing {

class FunctionalityFixture : public ConfigTreeFixture {
 protected:
  // The tree opens the menu of the 15 items at (5, 8), item n on row 7 + n,
  // and the main panel over this inner area.
  static constexpr Rect kFunctionalitiesPanel{44, 3, 79, 17};

  FunctionalityFixture() {
    std::string help;
    for (int n = 1; n <= 2000; ++n) help += "L" + std::to_string(n) + "\r\n";
    dir.WriteFile(kHelpFileName, help);
  }

  static Script Downs(int n) { return Script(static_cast<std::size_t>(n), key::Down); }
  static Script Ups(int n) { return Script(static_cast<std::size_t>(n), key::Up); }
  // Item `to` of a vertical menu chosen with the arrows from the highlighted
  // item `from` (a menu keeps its highlight while an item's action runs).
  static Script Pick(int from, int to) {
    return (to >= from ? Downs(to - from) : Ups(from - to)) + key::Enter;
  }
  // Item n chosen in a menu that has just opened.
  static Script Item(int n) { return Pick(1, n); }

  // "Fonctionnalités" chosen in the configuration menu, until its menu is
  // left.
  void RunScreens() { OpenBranch(kFunctionalities); }

  EepromImage Encoded(std::uint8_t fill = 0) {
    EepromImage image;
    image.fill(fill);
    EncodeImage(config, image);
    return image;
  }
  static bool Bit(const EepromImage& image, std::size_t index, int bit) {
    return (image[index] >> bit) & 1;
  }

  // Line `line` of a panel, its whole width.
  static std::string PanelLine(const Snapshot& s, const Rect& panel, int line) {
    return s.Slice(panel.y1 + line - 1, panel.x1, panel.x2);
  }
  // A UTF-8 text padded with blanks to the panel's width.
  static std::string Padded(std::string text, const Rect& panel) {
    int length = 0;
    for (unsigned char c : text) length += (c & 0xC0) != 0x80;
    return text + std::string(static_cast<std::size_t>(panel.width() - length), ' ');
  }

  ScratchDir dir;
};

}  // namespace px3::testing

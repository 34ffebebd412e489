#pragma once
// The "Couleurs" pull-down: the colours of inactive items, active items,
// first letters and alert windows chosen in the picker, each also given to
// the colours that go with it, and the scheme saved to the colour file.
#include <filesystem>

#include "tui/console.h"
#include "tui/menu.h"

namespace px3 {

class ColourMenu {
 public:
  // `bar` and `pullDown` are redrawn after every item so the new colours
  // show at once; `directory` holds the colour file.
  ColourMenu(Console& console, Menu& bar, Menu& pullDown, std::filesystem::path directory)
      : console_(console), bar_(bar), pullDown_(pullDown), directory_(std::move(directory)) {}

  // The pull-down's item action; the menu stays open (always false).
  bool ColourMenuAction(int item);

 private:
  void RedrawMenus();

  Console& console_;
  Menu& bar_;
  Menu& pullDown_;
  std::filesystem::path directory_;
};

}  // namespace px3

#pragma once
// A fresh console on a headless terminal and a virtual clock, for screen tests.
#include <gtest/gtest.h>

#include <string>

#include "headless_terminal.h"
#include "tui/console.h"
#include "virtual_clock.h"

namespace px3::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { console.SetScreenMode(console.currentMode()); }

  // The screen as the terminal shows it now, rows joined by '\n'.
  std::string Screen() {
    console.Present();
    return terminal.Text();
  }
  std::string Row(int y) {
    console.Present();
    return terminal.Row(y);
  }
  std::string Slice(int y, int x1, int x2) {
    console.Present();
    return terminal.RowSlice(y, x1, x2);
  }
  std::uint8_t AttrAt(int x, int y) { return console.CellAt(x, y).attr; }

  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  Console console{terminal, clock};
};

}  // namespace px3::testing

#pragma once
// Guards for drawing from inside a menu or a dialog: what the caller had
// comes back however the scope ends, so a stop that unwinds leaves nothing
// changed or drawn.
#include <cstdint>

#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// Keeps the caller's output region, cursor and colours, and puts them back.
class OutputKept {
 public:
  explicit OutputKept(Console& console)
      : console_(console),
        region_(console.region()),
        x_(console.WhereX()),
        y_(console.WhereY()),
        attribute_(console.attribute()) {}
  ~OutputKept() {
    console_.SetOutputRegion(region_.x1, region_.y1, region_.x2, region_.y2);
    console_.GoToXY(x_, y_);
    console_.SetAttribute(attribute_);
  }
  OutputKept(const OutputKept&) = delete;
  OutputKept& operator=(const OutputKept&) = delete;

 private:
  Console& console_;
  Rect region_;
  int x_, y_;
  std::uint8_t attribute_;
};

// Closes a window however the scope ends.
class ClosedAtExit {
 public:
  explicit ClosedAtExit(Window& window) : window_(window) {}
  ~ClosedAtExit() { window_.Done(); }
  ClosedAtExit(const ClosedAtExit&) = delete;
  ClosedAtExit& operator=(const ClosedAtExit&) = delete;

 private:
  Window& window_;
};

}  // namespace px3

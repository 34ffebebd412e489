#pragma once
// The text screen as a grid of code page 437 cells with PC attributes.
#include <cstdint>
#include <vector>

namespace px3 {

// One character cell: CP437 code and attribute (background * 16 + foreground).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Cells addressed by column and row counted from 1.
class ScreenGrid {
 public:
  ScreenGrid(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  Cell& at(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[Index(x, y)]; }
  bool contains(int x, int y) const { return x >= 1 && y >= 1 && x <= columns_ && y <= rows_; }
  friend bool operator==(const ScreenGrid&, const ScreenGrid&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>((y - 1) * columns_ + (x - 1));
  }
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
};

// Cursor shape words as the video BIOS knows them: start and end scan lines;
// bit 13 set means no cursor.
inline constexpr std::uint16_t kHiddenCursorShape = 0x2000;
inline constexpr std::uint16_t kDefaultCursorShape = 0x0607;

struct CursorState {
  int x = 1;  // screen column and row, from 1
  int y = 1;
  std::uint16_t shape = kDefaultCursorShape;
  bool visible() const { return (shape & kHiddenCursorShape) == 0; }
};

}  // namespace px3

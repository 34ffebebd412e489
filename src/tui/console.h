#pragma once
// The console layer: an 80 x 25 grid of code page 437 cells with an output
// region, a cursor and current colours, keys and sound. Everything the
// toolkit draws goes through here; a Terminal only presents the grid.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/time/clock.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"
#include "tui/palette.h"

namespace px3 {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr std::uint16_t kColourTextMode = 3;
inline constexpr std::uint16_t kMonochromeTextMode = 7;

struct Rect {
  int x1, y1, x2, y2;  // screen coordinates from 1, inclusive
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Console {
 public:
  Console(Terminal& terminal, Clock& clock);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }
  // The shared colour constants (see Palette).
  Palette& palette() { return palette_; }

  // Screen modes. Only the mode found at start exists; special modes stop the
  // program. Setting a mode resets the screen and clears it.
  std::uint16_t startMode() const { return startMode_; }
  std::uint16_t currentMode() const { return mode_; }
  void SetScreenMode(std::uint16_t mode);
  int screenColumns() const { return screenColumns_; }
  int screenRows() const { return screenRows_; }
  bool IsMonochrome() const { return mode_ == kMonochromeTextMode; }

  // Output region and cursor (relative to the region, from 1).
  void SetOutputRegion(int x1, int y1, int x2, int y2);
  const Rect& region() const { return region_; }
  void GoToXY(int x, int y);
  int WhereX() const { return cursorX_; }
  int WhereY() const { return cursorY_; }

  // Current colours: foreground 0-15, background 0-7 (taken modulo 8).
  void SetForeground(std::uint8_t colour);
  void SetBackground(std::uint8_t colour);
  std::uint8_t foreground() const { return attr_ & 0x0F; }
  std::uint8_t background() const { return static_cast<std::uint8_t>(attr_ >> 4); }
  std::uint8_t attribute() const { return attr_; }
  void SetAttribute(std::uint8_t attr) { attr_ = attr; }

  // Text output at the cursor, wrapping and scrolling inside the region.
  // BEL sounds, CR, LF and BS move the cursor.
  void Write(char c);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text, then CR LF
  void ClearRegion();                          // blanks, cursor to (1, 1)
  void ClearToEndOfRow();
  void ClearLine();                            // column 1, then clear to end of row
  // Stores characters into the cells from the cursor on, keeping attributes
  // and the cursor; at most the region's width.
  void PokeText(std::string_view text);

  // Direct cell access in screen coordinates; cells off the screen are ignored.
  void PutCell(int x, int y, std::uint8_t ch, std::uint8_t attr);
  Cell CellAt(int x, int y) const;
  const ScreenGrid& grid() const { return grid_; }

  // Screen rectangles, saved row by row (width x height cells).
  void SaveScreenRect(std::vector<Cell>& buffer, int top, int left, int bottom, int right) const;
  void RestoreScreenRect(const std::vector<Cell>& buffer, int top, int left, int bottom, int right);

  // Cursor shape.
  std::uint16_t cursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t shape);
  std::uint16_t savedCursorShape() const { return savedCursorShape_; }
  void ShowCursor() { SetCursorShape(savedCursorShape_); }
  void HideCursor() { SetCursorShape(kHiddenCursorShape); }

  // Keyboard. ReadKey blocks until a key code arrives; extended keys come as
  // 0 then the scan code.
  std::uint8_t ReadKey();
  // What a Ctrl-C that the terminal hands over does: `handler` runs when
  // ReadKey next waits (not in the middle of an exchange, which has Esc),
  // with the output region, cursor and colours put back after it; it may
  // stop the program. A Ctrl-C while it runs is dropped. Without a handler
  // a Ctrl-C stops the program (exit code 130).
  void SetInterruptHandler(std::function<void()> handler) { interruptHandler_ = std::move(handler); }
  bool KeyPressed();
  void FlushKeyboard();

  // Time and sound.
  void Delay(Clock::Ms ms);
  void Sound(int hertz) { terminal_.Sound(hertz); }
  void NoSound() { terminal_.NoSound(); }
  void Bell() { Write('\a'); }
  void PlayNote(int octave, int note, int durationMs);
  void Beep();
  static int NoteFrequency(int octave, int note);

  // Sends the grid and cursor to the terminal if anything changed.
  void Present();

 private:
  void LineFeed();
  // Notes a Ctrl-C handed over by the terminal; true while one is pending.
  bool InterruptPending();
  void HandleInterrupt();
  void ScrollRegionUp();
  void Touch() { dirty_ = true; }

  Terminal& terminal_;
  Clock& clock_;
  Palette palette_;
  ScreenGrid grid_;
  std::uint16_t startMode_;
  std::uint16_t mode_;
  int screenColumns_ = kScreenColumns;
  int screenRows_ = kScreenRows;
  Rect region_{1, 1, kScreenColumns, kScreenRows};
  int cursorX_ = 1;
  int cursorY_ = 1;
  std::uint8_t attr_ = 0x07;
  std::uint16_t cursorShape_ = kDefaultCursorShape;
  std::uint16_t savedCursorShape_ = kDefaultCursorShape;
  bool dirty_ = true;
  std::function<void()> interruptHandler_;
  bool interrupted_ = false;          // a Ctrl-C not yet handled
  bool handlingInterrupt_ = false;
};

}  // namespace px3

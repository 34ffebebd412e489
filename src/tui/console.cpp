/*
 * Text is drawn into an in-memory grid of cells, and Present sends that grid to the terminal only
 * when something has marked it dirty. The cursor is relative to the output region and is converted
 * to screen coordinates when a cell is stored. Waiting for a key, polling for one and pausing all
 * present first, so the user sees what was drawn before the program waits. Interrupts are noted
 * while ReadKey waits and handled in its loop, outside any drawing.
 */
#include "tui/console.h"

#include <cmath>
#include <string>

#include "platform/process/stop.h"

namespace px3 {

// mode_ copies startMode_, so startMode_ must stay declared before it: members are initialised in
// declaration order.
Console::Console(Terminal& terminal, Clock& clock)
    : terminal_(terminal),
      clock_(clock),
      grid_(kScreenColumns, kScreenRows),
      startMode_(terminal.IsMonochrome() ? kMonochromeTextMode : kColourTextMode),
      mode_(startMode_) {}

void Console::SetScreenMode(std::uint16_t mode) {
  // Modes 20 to 255 are the special (wide or tall) modes; a terminal has only
  // the mode it was found in.
  if (mode >= 20 && mode <= 255)
    Stop(kExitGeometry, "le mode d'écran " + std::to_string(mode) + " n'est pas pris en charge");
  mode_ = mode;
  attr_ = 0x07;
  for (int y = 1; y <= grid_.rows(); ++y)
    for (int x = 1; x <= grid_.columns(); ++x) grid_.at(x, y) = Cell{' ', 0x07};
  region_ = {1, 1, grid_.columns(), grid_.rows()};
  cursorX_ = cursorY_ = 1;
  // Taken from the region, so the region must already be back to the whole grid here.
  screenColumns_ = region_.width();
  screenRows_ = region_.height();
  cursorShape_ = kDefaultCursorShape;
  savedCursorShape_ = cursorShape_;
  Touch();
}

void Console::SetOutputRegion(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > screenColumns_ || y2 > screenRows_ || x1 > x2 || y1 > y2)
    return;  // an invalid rectangle is ignored
  region_ = {x1, y1, x2, y2};
  // The old position was relative to the old region and could lie outside the new one.
  cursorX_ = cursorY_ = 1;
  Touch();
}

void Console::GoToXY(int x, int y) {
  if (x < 1 || y < 1 || x > region_.width() || y > region_.height()) return;
  cursorX_ = x;
  cursorY_ = y;
  Touch();
}

void Console::SetForeground(std::uint8_t colour) {
  // Replaces the low four bits and keeps the background: 0x17 with colour 14 becomes 0x1E.
  attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | (colour & 0x0F));
}

void Console::SetBackground(std::uint8_t colour) {
  // Three bits are kept, so bit 7 stays clear: colour 9 counts as 1, and 0x07 becomes 0x17.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | ((colour & 0x07) << 4));
}

void Console::PutCell(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  if (!grid_.contains(x, y)) return;
  grid_.at(x, y) = Cell{ch, attr};
  Touch();
}

Cell Console::CellAt(int x, int y) const {
  return grid_.contains(x, y) ? grid_.at(x, y) : Cell{};
}

void Console::ScrollRegionUp() {
  // Goes from the top down, so each row is copied before it is overwritten. A region one row high
  // skips the loop and is just blanked.
  for (int y = region_.y1; y < region_.y2; ++y)
    for (int x = region_.x1; x <= region_.x2; ++x) grid_.at(x, y) = grid_.at(x, y + 1);
  for (int x = region_.x1; x <= region_.x2; ++x) grid_.at(x, region_.y2) = Cell{' ', attr_};
  Touch();
}

void Console::LineFeed() {
  // The column is left alone; on the last row the text moves up instead of the cursor moving down.
  if (cursorY_ < region_.height()) {
    ++cursorY_;
  } else {
    ScrollRegionUp();
  }
  Touch();
}

void Console::Write(char c) {
  switch (c) {
    case '\a':
      terminal_.Bell();
      return;
    case '\r':
      cursorX_ = 1;
      Touch();
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      // Moves without erasing, and does not go back to the previous row.
      if (cursorX_ > 1) --cursorX_;
      Touch();
      return;
    default:
      break;
  }
  // With the region starting at column 10, cursor column 3 is screen column 10 + 3 - 1 = 12.
  PutCell(region_.x1 + cursorX_ - 1, region_.y1 + cursorY_ - 1, static_cast<std::uint8_t>(c),
          attr_);
  // Wraps as soon as the last column is filled, so a character written in the bottom right cell
  // scrolls the region at once.
  if (++cursorX_ > region_.width()) {
    cursorX_ = 1;
    LineFeed();
  }
}

void Console::Write(std::string_view text) {
  for (char c : text) Write(c);
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  // The line feed keeps the column, so the carriage return is needed too. A text that exactly
  // fills the row has already wrapped, and this then leaves an empty row below it.
  Write('\r');
  Write('\n');
}

void Console::ClearRegion() {
  for (int y = region_.y1; y <= region_.y2; ++y)
    for (int x = region_.x1; x <= region_.x2; ++x) grid_.at(x, y) = Cell{' ', attr_};
  cursorX_ = cursorY_ = 1;
  Touch();
}

void Console::ClearToEndOfRow() {
  int y = region_.y1 + cursorY_ - 1;
  for (int x = region_.x1 + cursorX_ - 1; x <= region_.x2; ++x) grid_.at(x, y) = Cell{' ', attr_};
  Touch();
}

void Console::ClearLine() {
  cursorX_ = 1;
  ClearToEndOfRow();
}

void Console::PokeText(std::string_view text) {
  int y = region_.y1 + cursorY_ - 1;
  int x = region_.x1 + cursorX_ - 1;
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(region_.width()));
  for (std::size_t i = 0; i < n; ++i, ++x)
    if (grid_.contains(x, y)) grid_.at(x, y).ch = static_cast<std::uint8_t>(text[i]);
  Touch();
}

void Console::SaveScreenRect(std::vector<Cell>& buffer, int top, int left, int bottom,
                             int right) const {
  // Cells off the screen are stored as default cells, so the buffer keeps its full width x height
  // layout for RestoreScreenRect.
  buffer.clear();
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) buffer.push_back(CellAt(x, y));
}

void Console::RestoreScreenRect(const std::vector<Cell>& buffer, int top, int left, int bottom,
                                int right) {
  // Counts skipped cells as well, which keeps the index in step with the saved layout when part of
  // the rectangle is off the screen.
  std::size_t i = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x, ++i)
      if (i < buffer.size() && grid_.contains(x, y)) grid_.at(x, y) = buffer[i];
  Touch();
}

void Console::SetCursorShape(std::uint16_t shape) {
  cursorShape_ = shape;
  Touch();
}

void Console::Present() {
  if (!dirty_) return;
  CursorState cursor{region_.x1 + cursorX_ - 1, region_.y1 + cursorY_ - 1, cursorShape_};
  terminal_.Present(grid_, cursor);
  dirty_ = false;
}

bool Console::KeyPressed() {
  Present();
  return terminal_.KeyWaiting();
}

bool Console::InterruptPending() {
  // Latched, so the interrupt stays pending until HandleInterrupt clears it.
  if (terminal_.TakeInterrupt()) interrupted_ = true;
  return interrupted_;
}

void Console::HandleInterrupt() {
  // Cleared before the nested check: a ReadKey called by the handler would otherwise find it still
  // set and loop without end.
  interrupted_ = false;
  if (handlingInterrupt_) return;  // asked already
  if (!interruptHandler_) Stop(kExitInterrupted, "arrêté par SIGINT");
  // The code that was waiting for its key goes on as though nothing happened.
  struct Kept {
    Console& c;
    Rect region;
    int x, y;
    std::uint8_t attr;
    std::uint16_t shape;
    // As a destructor this also runs if the handler throws, so handlingInterrupt_ cannot stay set
    // and block later interrupts.
    ~Kept() {
      c.region_ = region;
      c.cursorX_ = x;
      c.cursorY_ = y;
      c.attr_ = attr;
      c.SetCursorShape(shape);
      c.handlingInterrupt_ = false;
      c.Touch();
    }
  } kept{*this, region_, cursorX_, cursorY_, attr_, cursorShape_};
  handlingInterrupt_ = true;
  interruptHandler_();
}

std::uint8_t Console::ReadKey() {
  for (;;) {
    Present();
    const bool key = clock_.WaitUntil(Clock::kForever, [this] {
      const bool waiting = terminal_.KeyWaiting();
      // InterruptPending comes first because || would skip it whenever a key was waiting.
      return InterruptPending() || waiting;
    });
    // An interrupt goes before a key; the key is not taken here and is looked for again on the
    // next pass, after a fresh Present.
    if (interrupted_) {
      HandleInterrupt();
      continue;
    }
    if (key && terminal_.KeyWaiting()) return terminal_.TakeKey();
  }
}

void Console::FlushKeyboard() {
  // What was drawn before the flush shows during it, not 100 ms later.
  Present();
  // Returns only once no key has arrived for 100 ms, so a held key is drained.
  bool arrived;
  do {
    while (terminal_.KeyWaiting()) terminal_.TakeKey();
    arrived = clock_.WaitFor(100, [this] { return terminal_.KeyWaiting(); });
  } while (arrived);
}

void Console::Delay(Clock::Ms ms) {
  Present();
  clock_.Delay(ms);
}

int Console::NoteFrequency(int octave, int note) {
  // One octave and one semitone at a time, as the original tone table did.
  double f = 32.625;
  // Note 1 is the octave's base. Octave 4, note 8: 32.625 x 16 = 522, then seven semitones give
  // about 782.1, rounded to 782.
  for (int i = 0; i < octave; ++i) f *= 2.0;
  for (int i = 1; i < note; ++i) f *= 1.0594630939995113;
  return static_cast<int>(std::lround(f));
}

void Console::PlayNote(int octave, int note, int durationMs) {
  terminal_.Sound(NoteFrequency(octave, note));
  // With a duration of 0 the tone is left sounding until NoSound or another note.
  if (durationMs != 0) {
    Delay(durationMs);
    terminal_.NoSound();
  }
}

void Console::Beep() {
  // Without a speaker to time, the alert melody is one terminal bell.
  if (!terminal_.HasSpeaker()) {
    terminal_.Bell();
    return;
  }
  // Alternates 782 Hz and 586 Hz, ten notes of 70 ms, so the caller is held for about 700 ms.
  for (int i = 0; i < 5; ++i) {
    PlayNote(4, 8, 70);
    PlayNote(4, 3, 70);
  }
}

}  // namespace px3

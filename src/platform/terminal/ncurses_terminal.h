#pragma once
// The terminal of the running program, over ncursesw. The object is the
// curses session: constructing it takes over the terminal, destroying it (or
// a constructor that fails halfway) gives the terminal back as it was found.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>

#include "platform/terminal/console_speaker.h"
#include "platform/terminal/key_parser.h"
#include "platform/time/real_clock.h"
#include "platform/terminal/screen.h"
#include "platform/process/signal_watch.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/process/undo_stack.h"

struct screen;  // curses' SCREEN

namespace px3 {

// The program does not run without a terminal to draw on.
inline constexpr int kExitNoTerminal = 1;

// The terminal to drive: by default the program's standard input and output
// with the type main found in TERM.
struct TerminalDevice {
  std::FILE* input = stdin;
  std::FILE* output = stdout;
  const char* type = nullptr;  // a terminfo name (main passes TERM); curses looks when null
  // The program's signal watch, made before anything was opened: the
  // terminal answers the signals it records (stops, suspend, continue,
  // resize) and has it give the terminal back on a fatal signal. None: the
  // terminal answers no signal.
  SignalWatch* signals = nullptr;
  // Ctrl-C (SIGINT): false, it stops the program like SIGTERM; true, it is a
  // request that TakeInterrupt() reports, for a program that asks first.
  bool interruptAsks = false;
};

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal and registers its input with `clock`, whose
  // waits then read keys and handle signals. A stop signal received makes
  // the next wait or KeyWaiting() stop the program with 128 + the signal's
  // number, and so does a terminal that cannot be read any more (as SIGHUP).
  // Stops the program when the device is no terminal curses can use. A
  // terminal smaller than the screen is asked to grow (xterm's window-size
  // request) and is given back its size at the end.
  explicit NcursesTerminal(RealClock& clock, TerminalDevice device = {});
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Draws the cells that changed since the last Present at the top left of
  // the terminal, or a notice while the terminal is smaller than the grid;
  // keys typed while the notice shows are dropped, since their effect could
  // not be seen. Ctrl-L draws the whole screen again.
  void Present(const ScreenGrid& grid, const CursorState& cursor) override;
  bool KeyWaiting() override;
  std::uint8_t TakeKey() override;
  bool TakeInterrupt() override;
  bool IsMonochrome() const override { return scheme_.depth == ColourDepth::kMonochrome; }
  bool HasSpeaker() const override { return speaker_ && speaker_->available(); }
  void Sound(int hertz) override;
  void NoSound() override;
  void Bell() override;

  const ColourScheme& colourScheme() const { return scheme_; }
  // Cells sent to curses since the start, for measurements.
  std::uint64_t cellsDrawn() const { return cellsDrawn_; }

 private:
  void UseUtf8Locale();
  void StartCurses();
  void TurnOffFlowControl();
  void LearnTerminfoKeys();
  void PrepareRestoreOnFatalSignal();
  void AskForFullSize();
  void SetUpColours();
  void ReadInput(short revents);
  void DeliverParsedKeys();
  void TerminalGone();
  void HandleSignals();
  void Suspend();
  void Resize();
  void RedrawAll();
  bool TooSmall() const;
  void ShowNotice();
  void DrawCell(int x, int y, Cell cell);
  void PlaceCursor();

  RealClock& clock_;
  TerminalDevice device_;
  screen* screen_ = nullptr;
  ColourScheme scheme_;
  std::array<CellStyle, 256> styles_{};
  std::array<wchar_t, 256> glyphs_{};
  SignalWatch* signals_ = nullptr;
  termios shellMode_{};  // the terminal's settings as found
  bool haveShellMode_ = false;
  std::optional<ConsoleSpeaker> speaker_;
  bool stopping_ = false;
  bool interrupted_ = false;  // a Ctrl-C not yet taken

  ScreenGrid wanted_{80, 25};  // the last grid presented
  CursorState cursor_;
  std::optional<ScreenGrid> shown_;  // what the terminal shows; none: unknown
  int cursorVisibility_ = -1;
  bool noticeShown_ = false;
  int drawnColumns_ = 0;  // terminal size of the last full drawing
  int drawnRows_ = 0;
  std::uint64_t cellsDrawn_ = 0;

  KeyParser parser_;
  std::deque<std::uint8_t> keys_;
  UndoStack undo_;  // last: runs before the members it uses are destroyed
};

}  // namespace px3

#pragma once
// What a terminal backend does for the console: show the cell grid and the
// cursor, deliver keys as DOS key codes, and make sounds.
#include <cstdint>

#include "platform/terminal/screen.h"

namespace px3 {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the grid and the cursor; a backend sends only what changed.
  virtual void Present(const ScreenGrid& grid, const CursorState& cursor) = 0;

  // True when a key code waits. Extended keys are two codes: 0, then the scan
  // code. Called from inside clock waits, so it must not block.
  virtual bool KeyWaiting() = 0;
  // Takes the next key code; only called when KeyWaiting() is true.
  virtual std::uint8_t TakeKey() = 0;
  // True once for each Ctrl-C that a terminal hands to the program as a
  // request to quit, instead of stopping it (see TerminalDevice).
  virtual bool TakeInterrupt() { return false; }

  // A monochrome terminal is the PC's video mode 7.
  virtual bool IsMonochrome() const = 0;
  // True when tones can be played and timed (a PC speaker).
  virtual bool HasSpeaker() const = 0;
  virtual void Sound(int hertz) = 0;
  virtual void NoSound() = 0;
  virtual void Bell() = 0;
};

}  // namespace px3

#pragma once
// Esc on the terminal of standard input, for a command of the command line
// that runs until it is stopped (fleet program): while the watch lasts the
// terminal reads keys one by one without echoing them, and an Esc pressed
// alone (not the start of a function key's sequence) is kept for the
// program to act on at its next wait. The terminal's settings are given
// back by the destructor, around a suspend (Ctrl-Z), and by the fatal
// signals' handler. Nothing is done when standard input is no terminal, or
// when the program is not in the terminal's foreground.
#include <termios.h>

#include <atomic>

#include "platform/time/real_clock.h"
#include "platform/process/signal_watch.h"

namespace px3 {

class EscapeKeyWatch {
 public:
  EscapeKeyWatch(RealClock& clock, SignalWatch& signals);
  ~EscapeKeyWatch();
  EscapeKeyWatch(const EscapeKeyWatch&) = delete;
  EscapeKeyWatch& operator=(const EscapeKeyWatch&) = delete;

  // Whether Esc was pressed since the last call.
  bool TakeEscape() { return escaped_.exchange(false); }
  // Stops the process as Ctrl-Z does, the terminal as it was meanwhile.
  void Suspend();

 private:
  void Apply();
  void GiveBack();

  RealClock& clock_;
  SignalWatch& signals_;
  bool watching_ = false;
  termios shellMode_{};
  std::atomic<bool> escaped_{false};
};

}  // namespace px3

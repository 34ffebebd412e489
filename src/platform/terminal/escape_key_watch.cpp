#include "platform/terminal/escape_key_watch.h"

#include <unistd.h>

namespace px3 {

EscapeKeyWatch::EscapeKeyWatch(RealClock& clock, SignalWatch& signals)
    : clock_(clock), signals_(signals) {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  if (tcgetattr(STDIN_FILENO, &shellMode_) != 0) return;
  watching_ = true;
  Apply();
  clock_.WatchFd(STDIN_FILENO, [this](short) {
    // What one read gives: a key alone, or a function key's whole sequence
    // (which starts with Esc too).
    char keys[64];
    const ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
    if (n == 1 && keys[0] == '\x1b') escaped_ = true;
    if (n == 0) {
      // The terminal hung up: nothing more to read there.
      clock_.UnwatchFd(STDIN_FILENO);
    }
  });
}

EscapeKeyWatch::~EscapeKeyWatch() {
  if (!watching_) return;
  clock_.UnwatchFd(STDIN_FILENO);
  GiveBack();
}

void EscapeKeyWatch::Apply() {
  termios keys = shellMode_;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 0;  // a read takes what is there, never waits
  keys.c_cc[VTIME] = 0;
  signals_.PrepareTerminalRestore(STDIN_FILENO, shellMode_, {});
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
}

void EscapeKeyWatch::GiveBack() {
  tcsetattr(STDIN_FILENO, TCSANOW, &shellMode_);
  signals_.ForgetTerminalRestore();
}

void EscapeKeyWatch::Suspend() {
  if (watching_) GiveBack();
  signals_.SuspendProcess();
  if (watching_) Apply();
}

}  // namespace px3

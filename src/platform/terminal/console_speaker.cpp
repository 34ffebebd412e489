#include "platform/terminal/console_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

namespace px3 {
namespace {
// The speaker's timer runs at the PC's 1.193182 MHz; KIOCSOUND takes the divisor.
constexpr long kTimerHertz = 1193182;
}  // namespace

ConsoleSpeaker::ConsoleSpeaker(int ttyFd)
    : fd_(ttyFd), available_(ioctl(ttyFd, KIOCSOUND, 0) == 0) {}

void ConsoleSpeaker::Sound(int hertz) {
  if (!available_) return;
  // The timer's divisor is 16 bits: 19 Hz is the lowest tone it can make.
  if (hertz < 19) {
    Silence();
    return;
  }
  ioctl(fd_, KIOCSOUND, kTimerHertz / hertz);
}

void ConsoleSpeaker::Silence() {
  if (available_) ioctl(fd_, KIOCSOUND, 0);
}

}  // namespace px3

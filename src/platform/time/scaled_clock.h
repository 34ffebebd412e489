#pragma once
// A clock that runs a whole number of times as fast as another from the
// moment it is made: a simulated line timed N times as fast as the real one,
// so that tests whose point is not the line's real timing take a fraction of
// it. Its waits and pauses block in the clock below for the real time left,
// rounded up, so they never end before their deadline on this clock, cost no
// CPU, and are woken by whatever wakes that clock (Notify, its descriptors,
// the signals). Tasks given to RunAt run inside its own waits.
#include <functional>

#include "platform/time/clock.h"

namespace px3 {

class ScaledClock : public Clock {
 public:
  // `base` must outlive the clock; `speed` 1 or more (1: the same time as
  // `base`).
  ScaledClock(Clock& base, int speed);

  Ms Now() override { return NowUs() / 1000; }
  Us NowUs() override;
  bool WaitUntil(Ms deadline, const std::function<bool()>& ready) override;
  bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) override;
  void SleepUntilUs(Us deadline) override;
  void Notify() override { base_.Notify(); }
  int Speed() const override { return speed_ * base_.Speed(); }

  // The first moment of `base` at which this clock has reached `deadline`.
  Us BaseTime(Us deadline) const;

 private:
  Clock& base_;
  const int speed_;
  const Us origin_;  // when it was made, on both clocks
};

}  // namespace px3

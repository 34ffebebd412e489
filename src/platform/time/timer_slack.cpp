/*
 * Reads the calling thread's timer slack, narrows it and later restores it, so both ends belong on
 * one thread.
 */
#include "platform/time/timer_slack.h"

#include <sys/prctl.h>

namespace px3 {

FineTimerSlack::FineTimerSlack() : saved_(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
  if (saved_ > 0) prctl(PR_SET_TIMERSLACK, kSlackNs, 0, 0, 0);
}

FineTimerSlack::~FineTimerSlack() {
  if (saved_ > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(saved_), 0, 0, 0);
}

}  // namespace px3

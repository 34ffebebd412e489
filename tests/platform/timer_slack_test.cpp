/*
 * Checks that FineTimerSlack sets the calling thread's timer slack while it lives, then restores
 * it.
 */
#include "platform/time/timer_slack.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace px3 {
namespace {

long Slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }

TEST(FineTimerSlack, HoldsForItsLifetimeAndGivesTheSlackBack) {
  const long before = Slack();
  {
    const FineTimerSlack fine;
    EXPECT_EQ(Slack(), static_cast<long>(FineTimerSlack::kSlackNs));
    {
      const FineTimerSlack nested;
    }
    // The nested object restores the value it found, the outer one's, not the starting slack.
    EXPECT_EQ(Slack(), static_cast<long>(FineTimerSlack::kSlackNs));
  }
  EXPECT_EQ(Slack(), before);
}

}  // namespace
}  // namespace px3

/*
 * Checks when the next publishing round falls due, which differences between two views of a port
 * count as a change, and that a publisher without a server holds nothing up. The first two are
 * tested through plain functions, with times given as bare numbers. The last runs a real
 * LivePublisher from construction through many Show calls to its destruction.
 */
#include "fleet/live_state.h"

#include <gtest/gtest.h>

namespace px3::fleet {
namespace {

TEST(LiveState, WhenTheNextRoundIsDue) {
  constexpr std::int64_t kBeat = kHeartbeatSeconds * 1000;
  struct Case {
    const char* what;
    LiveDue due;
    std::int64_t at;
  };
  // With no change waiting, the earlier time wins: the heartbeat's, or the last round plus
  // kProgressPublishMs if progress waits. In the fifth case the heartbeat falls at 900 - kBeat +
  // 10 + kBeat = 910. Being away overrides even a change.
  for (const Case& c : {
           Case{"nothing: the heartbeat", {.lastRoundMs = 100, .lastHeartbeatMs = 100}, 100 + kBeat},
           Case{"a change: at once",
                {.change = true, .lastRoundMs = 900, .lastHeartbeatMs = 900},
                900},
           Case{"progress: a second after the last round",
                {.progress = true, .lastRoundMs = 900, .lastHeartbeatMs = 900},
                900 + kProgressPublishMs},
           Case{"both: at once",
                {.change = true, .progress = true, .lastRoundMs = 900, .lastHeartbeatMs = 900},
                900},
           Case{"progress, the heartbeat sooner",
                {.progress = true, .lastRoundMs = 900, .lastHeartbeatMs = 900 - kBeat + 10},
                910},
           Case{"away: the next try, whatever waits",
                {.change = true, .lastRoundMs = 900, .lastHeartbeatMs = 0, .away = true},
                900 + kLiveRetryMs},
       })
    EXPECT_EQ(NextRoundAt(c.due), c.at) << c.what;
}

TEST(LiveState, ChangesAndStages) {
  const PortView sent{.name = "sim:1", .stage = PortStage::kProgramming, .serial = "100001",
                      .percent = 10};
  PortView now = sent;
  now.percent = 11;
  EXPECT_FALSE(IsChange(sent, now));  // progress alone
  now.last = "poste programmé";
  EXPECT_TRUE(IsChange(sent, now));
  now = sent;
  now.stage = PortStage::kVerifying;
  EXPECT_TRUE(IsChange(sent, now));
  now = sent;
  now.serial = "100002";
  EXPECT_TRUE(IsChange(sent, now));
  // The round trip also shows that no two of these stages share a code.
  for (PortStage stage : {PortStage::kWaiting, PortStage::kReading, PortStage::kAwaitingSerial,
                          PortStage::kProgramming, PortStage::kVerifying, PortStage::kLeaving,
                          PortStage::kEnded})
    EXPECT_EQ(StageFromCode(StageCode(stage)), stage) << StageCode(stage);
  EXPECT_FALSE(StageFromCode("programmation"));
  EXPECT_FALSE(StageFromCode(""));
}

// A server that is not there: showing never waits for it, and the
// publisher ends without it.
TEST(LiveState, AServerAwayHoldsNothingUp) {
  // A host starting with a slash is a socket directory to libpq, so connecting fails without any
  // network.
  LivePublisher live({.conninfo = "host=/nonexistent/px3-live dbname=atelier",
                      .bench = "banc1",
                      .lot = std::string(64, 'a'),
                      .ports = {"sim:1", "sim:2"}});
  for (int percent = 0; percent <= 100; ++percent)
    live.Show({.port = static_cast<std::size_t>(percent % 2),
               .stage = PortStage::kProgramming,
               .serial = "100001",
               .percent = percent});
  // Nothing is asserted: the test passes by returning from each Show, this one with index 7 of two
  // ports included, and from the destructor at the closing brace.
  live.Show({.port = 7, .stage = PortStage::kEnded});  // a port it does not have
}

}  // namespace
}  // namespace px3::fleet

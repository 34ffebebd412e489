// Every wait of an exchange with the set runs with the fine timer slack:
// the line pauses, the fixed waits and the reply windows as well as the
// pauses between bytes; the thread's own slack comes back after it.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <functional>
#include <vector>

#include "image/config_file.h"
#include "link/serial_port.h"
#include "link/srecord_link.h"
#include "platform/time/timer_slack.h"
#include "scratch_dir.h"
#include "sim/simulated_radio.h"
#include "test_images.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::testing {
namespace {

long Slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }

// The virtual clock, noting the thread's timer slack at every wait.
class SlackNotingClock : public VirtualClock {
 public:
  bool WaitUntilUs(Us deadline, const std::function<bool()>& ready) override {
    slacks.push_back(Slack());
    return VirtualClock::WaitUntilUs(deadline, ready);
  }
  std::vector<long> slacks;
};

TEST(LinkWaits, EveryWaitOfEachExchangeHasTheFineSlack) {
  ScratchDir scratch;
  const sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "PROGDEF.PX3"};
  WriteConfigFile(files.factory, PatternImage(3));
  SlackNotingClock clock;
  sim::SimulatedRadio radio(clock, std::make_unique<VirtualScheduler>(clock), files);
  SerialPort port(radio, clock);
  const EepromImage image = PatternImage(100);
  SRecordLink link(port, image, LinkStop::Never());
  EepromImage read{};
  const long before = Slack();
  ASSERT_NE(before, static_cast<long>(FineTimerSlack::kSlackNs));  // else nothing is shown

  const std::pair<const char*, std::function<bool()>> exchanges[] = {
      {"connection", [&] { return link.IdentifyRadio(); }},
      {"programming", [&] { return link.ProgramRadio(); }},
      {"read", [&] { return link.ReadRadio(read).complete(); }},
      {"factory", [&] { return link.RequestFactoryProgramming(); }},
  };
  for (const auto& [name, exchange] : exchanges) {
    SCOPED_TRACE(name);
    clock.slacks.clear();
    EXPECT_TRUE(exchange());
    ASSERT_FALSE(clock.slacks.empty());
    for (const long slack : clock.slacks)
      ASSERT_EQ(slack, static_cast<long>(FineTimerSlack::kSlackNs));
    EXPECT_EQ(Slack(), before);
  }
}

}  // namespace
}  // namespace px3::testing

// The fleet's lines on a terminal and in a log: what the server or a
// journal tells from another thread comes above the ports' lines, and no
// outside text reaches the terminal with its control characters.
#include "fleet/fleet_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "fleet/local_queue.h"

namespace px3::fleet {
namespace {

TEST(FleetScreen, NoticesComeAboveThePortsLinesAndOutsideTextIsMadePrintable) {
  LocalFleetQueue queue({"100001", "100002"});
  std::ostringstream out, err, raw;
  FleetScreen screen({.out = out, .err = err, .rawErr = &raw, .terminal = true});
  screen.Follow({"sim:1", "/dev/tty\x1b[2J"}, queue);
  screen.Show({.port = 0, .stage = PortStage::kReading, .percent = 40});
  std::thread([&] { screen.Post("journal partagé injoignable : \x1b]0;titre\x07"); }).join();
  screen.Show({.port = 1, .stage = PortStage::kWaiting});
  screen.End();
  const std::string drawn = raw.str();
  EXPECT_EQ(drawn.find("\x1b]"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("\x1b[2J"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("/dev/tty?[2J"), std::string::npos) << drawn;
  // Three lines drawn, then moved over to write the notice in their place,
  // and drawn again below it.
  const std::size_t notice = drawn.find("px3 fleet program : journal partagé injoignable : ?]0;titre?");
  ASSERT_NE(notice, std::string::npos) << drawn;
  EXPECT_EQ(drawn.rfind("\x1b[3A\r\x1b[J", notice), drawn.find("\x1b[3A")) << drawn;
  EXPECT_NE(drawn.find("sim:1", notice), std::string::npos) << drawn;
  EXPECT_EQ(out.str() + err.str(), "");
}

TEST(FleetScreen, ALogGetsOnePlainLineForWhatIsSaidAndTheSummary) {
  LocalFleetQueue queue({"100001"});
  std::ostringstream out, err;
  FleetScreen screen({.out = out, .err = err, .terminal = false});
  screen.Follow({"sim:1"}, queue);
  screen.Show({.port = 0, .stage = PortStage::kProgramming, .percent = 10});
  screen.Post("serveur revenu");
  screen.Show({.port = 0, .stage = PortStage::kEnded, .said = "lot terminé"});
  screen.End();
  EXPECT_EQ(err.str(),
            "px3 fleet program : serveur revenu\n"
            "sim:1 : fin : lot terminé\n"
            "programmés 0 · à reprendre 0 · restants 1\n");
}

}  // namespace
}  // namespace px3::fleet

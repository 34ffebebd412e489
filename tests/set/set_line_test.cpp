#include "set/set_line.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "sim/set_series.h"
#include "sim/simulated_radio.h"
#include "scratch_dir.h"
#include "steady_clock.h"

namespace px3::testing {
namespace {

TEST(SetLine, SimSelectsTheSimulatedRadio) {
  SteadyClock clock;
  set::OpenedLine chosen = set::OpenSetLine("sim", clock);
  ASSERT_NE(chosen.device, nullptr);
  EXPECT_NE(dynamic_cast<sim::SimulatedRadio*>(chosen.device.get()), nullptr);
  EXPECT_TRUE(chosen.problem.empty());
}

TEST(SetLine, AMissingDeviceGivesItsAlertText) {
  SteadyClock clock;
  set::OpenedLine chosen = set::OpenSetLine("/dev/px3-absent", clock);
  EXPECT_EQ(chosen.device, nullptr);
  EXPECT_EQ(chosen.problem, "  port série absent : /dev/px3-absent"_cp);
  EXPECT_NE(chosen.reason.find("/dev/px3-absent"), std::string::npos);
}

TEST(SetLine, ADeviceTriedByDefaultIsToldToBeChosenWithTheSetting) {
  const std::string message(" port série absent : /dev/ttyS0"_cp);
  const std::string note = message + set::kChooseWithSetting;
  EXPECT_EQ(set::DeviceProblemText(message, nullptr), note);
  EXPECT_EQ(set::DeviceProblemText(message, ""), note);
  EXPECT_EQ(set::DeviceProblemText(message, "/dev/ttyS0"), message);
}

TEST(SetLine, TheSimulatedSetMakesTheFaultsOrPx3DoesNotStart) {
  SteadyClock clock;
  set::OpenedLine wrong = set::OpenSetLine("sim", clock, {.faults = "silent@nowhere"});
  EXPECT_EQ(wrong.device, nullptr);
  EXPECT_EQ(wrong.settingProblem,
            "PX3_SIM_FAULTS : « silent@nowhere » n'est pas un défaut connu du poste simulé (voir man px3)");
  set::OpenedLine chosen = set::OpenSetLine("sim", clock, {.faults = "silent@identification"});
  ASSERT_NE(chosen.device, nullptr);
  EXPECT_TRUE(chosen.settingProblem.empty());
}

// A fleet's simulated port is a series of sets, or one set left on the line
// when PX3_SIM_PORTS says so; a setting not understood opens nothing.
TEST(SetLine, SimulatedPortsAsTheSettingSaysThem) {
  ScratchDir scratch;
  scratch.CopyDataFile("PROGDEF.PX3");
  SteadyClock clock;
  set::OpenedLine series = set::OpenSetLine("sim:2", clock);
  EXPECT_NE(dynamic_cast<sim::SetSeries*>(series.device.get()), nullptr);
  set::OpenedLine alone = set::OpenSetLine("sim:2", clock, {.ports = "2:seul"});
  EXPECT_NE(dynamic_cast<sim::SimulatedRadio*>(alone.device.get()), nullptr);
  set::OpenedLine wrong = set::OpenSetLine("sim:2", clock, {.ports = "2:grille"});
  EXPECT_EQ(wrong.device, nullptr);
  EXPECT_EQ(wrong.settingProblem, "PX3_SIM_PORTS : « grille » n'est pas compris (voir le README)");
  EXPECT_EQ(set::SimulatedPortsProblem("2:grille"), wrong.settingProblem);
  EXPECT_EQ(set::SimulatedPortsProblem("2:seul"), "");
}

}  // namespace
}  // namespace px3::testing

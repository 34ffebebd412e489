/*
 * Checks which device a setting opens, and the texts given when a port cannot be opened.
 */
#include "sim/device_choice.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "sim/simulated_radio.h"
#include "steady_clock.h"

namespace px3::testing {
namespace {

TEST(DeviceChoice, SimSelectsTheSimulatedRadio) {
  SteadyClock clock;
  sim::ChosenDevice chosen = sim::OpenChosenDevice("sim", clock);
  ASSERT_NE(chosen.device, nullptr);
  // The cast gives null for another device type, so this checks the type behind the pointer.
  EXPECT_NE(dynamic_cast<sim::SimulatedRadio*>(chosen.device.get()), nullptr);
  EXPECT_TRUE(chosen.problem.empty());
}

TEST(DeviceChoice, AMissingDeviceGivesItsAlertText) {
  SteadyClock clock;
  sim::ChosenDevice chosen = sim::OpenChosenDevice("/dev/px3-absent", clock);
  EXPECT_EQ(chosen.device, nullptr);
  EXPECT_EQ(chosen.problem, "  port série absent : /dev/px3-absent"_cp);
  EXPECT_NE(chosen.reason.find("/dev/px3-absent"), std::string::npos);
}

TEST(DeviceChoice, ADeviceTriedByDefaultIsToldToBeChosenWithTheSetting) {
  const std::string message(" port série absent : /dev/ttyS0"_cp);
  const std::string note = message + sim::kChooseWithSetting;
  // A null setting and an empty one both count as no choice, so both get the note.
  EXPECT_EQ(sim::DeviceProblemText(message, nullptr), note);
  EXPECT_EQ(sim::DeviceProblemText(message, ""), note);
  // Naming the port in the setting leaves the message bare, even for the same path.
  EXPECT_EQ(sim::DeviceProblemText(message, "/dev/ttyS0"), message);
}

}  // namespace
}  // namespace px3::testing

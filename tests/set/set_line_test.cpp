/*
 * Opens lines by port name and settings, and checks either the kind of device that comes back or
 * the text that says why none did. A failed opening leaves the device null and puts its text in
 * one of two places: problem and reason for the port itself, settingProblem for a setting that is
 * not understood. LineProblem folds these into one message, and a few helpers give the same
 * answers without opening anything.
 */
#include "set/set_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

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
  // The alert is CP437 text with two leading blanks, ready for the screen; LineProblem, tested
  // below, gives UTF-8 without them.
  EXPECT_EQ(chosen.problem, "  port série absent : /dev/px3-absent"_cp);
  EXPECT_NE(chosen.reason.find("/dev/px3-absent"), std::string::npos);
}

// One message a port that cannot be opened, saying what is wrong once:
// the system's reason only where the alert does not say it.
TEST(SetLine, APortThatCannotBeOpenedIsSaidOnce) {
  ScratchDir scratch;
  scratch.WriteFile("fichier", "x");
  std::filesystem::create_directories(scratch.path() / "dossier");
  SteadyClock clock;
  const std::string missing = (scratch.path() / "ttyS77").string();
  const std::string file = (scratch.path() / "fichier").string();
  const std::string folder = (scratch.path() / "dossier").string();
  // A missing port needs no reason after its path, while a plain file and a folder share one alert
  // and differ by what stands in brackets.
  const std::pair<std::string, std::string> cases[] = {
      {missing, "port série absent : " + missing},
      {file, "port série inutilisable : " + file + " (ce n'est pas un terminal)"},
      {folder, "port série inutilisable : " + folder + " (c'est un dossier)"},
  };
  for (const auto& [port, said] : cases) {
    const set::OpenedLine line = set::OpenSetLine(port.c_str(), clock);
    EXPECT_EQ(line.device, nullptr) << port;
    EXPECT_EQ(set::LineProblem(line), said);
  }
  // A refused setting is passed on word for word, and a line that did open gives an empty text.
  const set::OpenedLine wrong = set::OpenSetLine("sim:2", clock, {.ports = "2:grille"});
  EXPECT_EQ(set::LineProblem(wrong), wrong.settingProblem);
  EXPECT_EQ(set::LineProblem(set::OpenSetLine("sim", clock)), "");
}

TEST(SetLine, ADeviceTriedByDefaultIsToldToBeChosenWithTheSetting) {
  const std::string message(" port série absent : /dev/ttyS0"_cp);
  const std::string note = message + set::kChooseWithSetting;
  // A null setting and an empty one both count as no choice made. Once a device is named the note
  // is left out, even if it is the very one tried by default.
  EXPECT_EQ(set::DeviceProblemText(message, nullptr), note);
  EXPECT_EQ(set::DeviceProblemText(message, ""), note);
  EXPECT_EQ(set::DeviceProblemText(message, "/dev/ttyS0"), message);
}

TEST(SetLine, TheSimulatedSetMakesTheFaultsOrPx3DoesNotStart) {
  SteadyClock clock;
  // The second opening accepts "silent", so it is the part after the @ that is refused here.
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
  // The number before the colon is the one in "sim:2"; the word after it says what that port
  // holds. The error text quotes that word alone.
  set::OpenedLine alone = set::OpenSetLine("sim:2", clock, {.ports = "2:seul"});
  EXPECT_NE(dynamic_cast<sim::SimulatedRadio*>(alone.device.get()), nullptr);
  set::OpenedLine wrong = set::OpenSetLine("sim:2", clock, {.ports = "2:grille"});
  EXPECT_EQ(wrong.device, nullptr);
  EXPECT_EQ(wrong.settingProblem, "PX3_SIM_PORTS : « grille » n'est pas compris (voir le README)");
  // The check made without opening a line must word the problem exactly as the opening does.
  EXPECT_EQ(set::SimulatedPortsProblem("2:grille"), wrong.settingProblem);
  EXPECT_EQ(set::SimulatedPortsProblem("2:seul"), "");
}

// PX3_SIM_SPEED times the simulated lines alone; one not understood opens
// no simulated line, and leaves a device as it is.
TEST(SetLine, TheSimulatedSpeedIsTheSimulatedLinesAlone) {
  ScratchDir scratch;
  scratch.CopyDataFile("PROGDEF.PX3");
  for (const auto& [name, speed, expected] : std::vector<std::tuple<std::string, std::string, int>>{
           {"sim", "10", 10}, {"sim:3", "100", 100}, {"sim", "", 1},
           {"/dev/ttyUSB0", "10", 1}, {"sim", "0", 1}}) {
    // An empty speed and one out of range both count as 1 here, although opening a simulated line
    // with "0" is refused below. A real device stays at 1 even with a valid speed.
    EXPECT_EQ(set::LineSpeed(name, {.speed = speed}), expected) << name << " " << speed;
  }
  SteadyClock clock;
  // Said as one line, whatever the value holds.
  for (const auto& [wrong, shown] : std::vector<std::pair<std::string, std::string>>{
           {"0", "0"}, {"101", "101"}, {"vite", "vite"}, {"1\n\x1b[2J", "1??[2J"}}) {
    // The values 0 and 101 lie just outside the range at either end. In the last one the line feed
    // and the escape character each become a question mark, so the message cannot break the line
    // or drive the terminal.
    const std::string said = "PX3_SIM_SPEED : « " + shown +
                             " » n'est pas un nombre de 1 à 100 (voir le README)";
    EXPECT_EQ(set::SimulatedSpeedProblem(wrong), said);
    for (const char* name : {"sim", "sim:2"}) {
      const set::OpenedLine line = set::OpenSetLine(name, clock, {.speed = wrong});
      EXPECT_EQ(line.device, nullptr) << name;
      EXPECT_EQ(line.settingProblem, said) << name;
    }
    // The device is absent, so the opening fails anyway; what counts is that the bad speed is not
    // given as the cause.
    EXPECT_TRUE(set::OpenSetLine("/dev/px3-absent", clock, {.speed = wrong}).settingProblem.empty());
  }
  EXPECT_EQ(set::SimulatedSpeedProblem("7"), "");
  EXPECT_NE(set::OpenSetLine("sim:2", clock, {.speed = "7"}).device, nullptr);
}

}  // namespace
}  // namespace px3::testing

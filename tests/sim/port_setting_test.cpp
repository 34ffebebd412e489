// The names of simulated ports and PX3_SIM_PORTS, port by port.
#include "sim/port_setting.h"

#include <gtest/gtest.h>

namespace px3::sim {
namespace {

TEST(SimulatedPorts, Names) {
  // A port name is "sim:" followed by digits alone, counting from 1. A sign, a trailing letter, a
  // zero or a missing number gives no port.
  for (const auto& [name, number] : std::vector<std::pair<std::string, std::optional<int>>>{
           {"sim:1", 1}, {"sim:42", 42}, {"sim", std::nullopt}, {"sim:", std::nullopt},
           {"sim:0", std::nullopt}, {"sim:+3", std::nullopt}, {"sim:1x", std::nullopt},
           {"/dev/ttyUSB0", std::nullopt}}) {
    EXPECT_EQ(SimulatedPortNumber(name), number) << name;
  }
}

TEST(SimulatedPorts, SettingPortByPort) {
  // Semicolons separate the ports, and spaces around an entry or a last semicolon do no harm. Port
  // 2 loses its series through "seul" but keeps its fault. Port 1 is not named, so it gets the
  // defaults: series on and no faults.
  const PortsSetting setting = ParsePortsSetting(" 2:silent@record#2, seul ; 3:checksum@read-record#3;");
  ASSERT_TRUE(setting.error.empty()) << setting.error;
  EXPECT_TRUE(setting.For(1).series);
  EXPECT_TRUE(setting.For(1).faults.empty());
  EXPECT_FALSE(setting.For(2).series);
  EXPECT_EQ(setting.For(2).faults,
            (std::vector<Fault>{{.kind = FaultKind::kNoAnswer, .line = LineKind::kDataRecord, .nth = 2}}));
  EXPECT_TRUE(setting.For(3).series);
  EXPECT_EQ(setting.For(3).faults.size(), 1u);

  for (const char* wrong : {"2", "x:seul", "0:seul", "2:grille", "2:seul;;4:bouh"})
    EXPECT_FALSE(ParsePortsSetting(wrong).error.empty()) << wrong;
}

}  // namespace
}  // namespace px3::sim

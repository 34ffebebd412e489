// PX3_SIM_SPEED: a whole number from 1 to 100 in digits alone, or nothing.
#include "sim/speed_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace px3::sim {
namespace {

TEST(SimulatedSpeed, DigitsFromOneToAHundredOrNothing) {
  // 020 is decimal 20, not octal 16, and the long row of nines does not fit in an int. The last
  // text is built with its length, because from a plain literal the string would end at the NUL
  // and be a valid 5.
  for (const auto& [text, speed] : std::vector<std::pair<std::string, std::optional<int>>>{
           {"", 1}, {"1", 1}, {"10", 10}, {"020", 20}, {"100", 100},
           {"0", std::nullopt}, {"101", std::nullopt}, {"-5", std::nullopt},
           {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
           {"2.5", std::nullopt}, {"10x", std::nullopt}, {"dix", std::nullopt},
           {"99999999999999999999", std::nullopt}, {std::string("5\0", 2), std::nullopt}}) {
    EXPECT_EQ(ParseSpeedSetting(text), speed) << text;
  }
}

}  // namespace
}  // namespace px3::sim

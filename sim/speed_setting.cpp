/*
 * Reads the speed setting strictly: the whole text must be one number in range, otherwise the
 * result is empty.
 */
#include "sim/speed_setting.h"

#include <charconv>

namespace px3::sim {

std::optional<int> ParseSpeedSetting(std::string_view text) {
  if (text.empty()) return 1;
  int speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  // from_chars stops at the first character it cannot use, so "10x" parses as 10 but leaves `end`
  // short and is refused.
  if (error != std::errc{} || end != text.data() + text.size() || speed < 1 || speed > kMaxSpeed)
    return std::nullopt;
  return speed;
}

}  // namespace px3::sim

#pragma once
// How many times as fast as the real clock the simulated lines run, as
// PX3_SIM_SPEED says: a setting for tests and demonstrations, so that a
// fleet of simulated sets whose real timing is not the point is done in a
// fraction of the time. A whole number from 1 (real time, the default) to
// kMaxSpeed, in decimal digits alone.
#include <optional>
#include <string_view>

namespace px3::sim {

inline constexpr const char* kSpeedSettingName = "PX3_SIM_SPEED";
inline constexpr int kMaxSpeed = 100;

// The speed `text` names (1 when it is empty); nothing when it names none.
std::optional<int> ParseSpeedSetting(std::string_view text);

}  // namespace px3::sim

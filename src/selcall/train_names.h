#pragma once
// The names of the ten sequence trains, as their menu and window show them.
#include <string_view>

namespace px3 {

// The menu text of train t (1..10), also its window title (code page 437);
// empty for any other number.
std::string_view TrainTitle(int train);

}  // namespace px3

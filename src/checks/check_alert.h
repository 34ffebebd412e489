#pragma once
// The screens of the consistency checks: the alert of a failed check, and
// the checks run before programming with their failure shown.
#include <string_view>

#include "image/radio_config.h"
#include "tui/console.h"

namespace px3 {

// The alert of a failed check, its inner area from (x - 5, y + 2) over two
// rows, as wide as the longer line; closes on a key.
void ShowCheckError(Console& console, int x, int y, std::string_view line1,
                    std::string_view line2);

// Runs the checks and shows the first failure at (10, 10); the result is
// checksPassed: programming may start only when it is true.
bool RunConsistencyChecks(Console& console, const RadioConfig& config);

}  // namespace px3

#pragma once
// The yes/no choice of the editing screens: a small "OUI" / "NON" list, and
// the text a yes/no setting is shown with.
#include <string>
#include <vector>

#include "config/yes_no_text.h"
#include "tui/console.h"

namespace px3 {

inline constexpr int kChoseYes = 1;
inline constexpr int kChoseNo = 2;
inline constexpr int kChoseNothing = 3;  // the list was left with Esc

// The items of every yes/no list: "OUI", "NON".
std::vector<std::string> YesNoItems();

// Opens the list at column x, row y (its item area) in listColours and
// returns kChoseYes, kChoseNo or kChoseNothing.
int AskYesNo(Console& console, int x, int y);

// Sets flag for kChoseYes or kChoseNo; any other choice leaves it.
void ApplyYesNo(int choice, bool& flag);

}  // namespace px3

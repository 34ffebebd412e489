#pragma once
// The help viewer: a fixed range of lines of the help file in a window
// titled "AIDE", shown until a key is pressed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/help_file.h"
#include "tui/console.h"
#include "tui/menu.h"

namespace px3 {

inline constexpr int kHelpWindowLines = 13;

struct HelpRange {
  int first = 0;
  int last = 0;  // a range of 0, 0 shows nothing
};

// Whether the help file of the current directory can be opened for reading
// (checked once at start-up, which refuses to go on without it).
bool HelpFileOpens();

// Shows lines first..last of px3aide.hlp in the current directory and waits
// for a key. A help file gone or unreadable at that moment gives the alert
// "  aide indisponible" and the program goes on.
void ShowHelpLines(Console& console, int first, int last);

// A menu's help action: item i shows byItem[i - 1]; items the table does not
// list show nothing.
HelpAction MakeHelpAction(Console& console, std::vector<HelpRange> byItem);
// A help action showing one topic for every item.
HelpAction SingleTopicHelp(Console& console, HelpRange range);

}  // namespace px3

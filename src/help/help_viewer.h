#pragma once
// The help viewer: a fixed range of lines of the help file in a window
// titled "AIDE", shown until a key is pressed.
#include <functional>
#include <string>
#include <vector>

#include "tui/console.h"
#include "tui/menu.h"

namespace px3 {

inline constexpr const char* kHelpFileName = "px3aide.hlp";
inline constexpr int kHelpLineWidth = 45;
inline constexpr int kHelpWindowLines = 13;

struct HelpRange {
  int first = 0;
  int last = 0;  // a range of 0, 0 shows nothing
};

// Reads lines first..last of the help file (each cut at 45 characters; lines
// past the end of the file are empty). A file that cannot be opened or read
// stops the program with an input/output error.
std::vector<std::string> ReadHelpLines(const std::string& path, int first, int last);

// Shows lines first..last of px3aide.hlp in the current directory and waits
// for a key.
void ShowHelpLines(Console& console, int first, int last);

// A menu's help action: item i shows byItem[i - 1]; items the table does not
// list show nothing.
HelpAction MakeHelpAction(Console& console, std::vector<HelpRange> byItem);
// A help action showing one topic for every item.
HelpAction SingleTopicHelp(Console& console, HelpRange range);

}  // namespace px3

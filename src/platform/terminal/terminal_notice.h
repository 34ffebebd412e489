#pragma once
// The notice shown in place of the screen while the terminal is too small.
#include <string>
#include <vector>

namespace px3 {

// The lines (code page 437) asking for a terminal of at least
// needColumns x needRows, given its size now; words are wrapped and cut so
// that every line fits `columns` and there are at most `rows` lines.
std::vector<std::string> SmallTerminalNotice(int needColumns, int needRows, int columns,
                                             int rows);

}  // namespace px3

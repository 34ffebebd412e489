#pragma once
// Browsing for a file or a directory: one choice list after another while
// the user descends into sub-directories or climbs through "..", until a
// choice is made. Paths are host paths with "/" separators; a directory
// path has no trailing "/" except the root "/" itself. Names and paths are
// the host's bytes (ScreenText shows them); join them with JoinPath.
#include <string>
#include <string_view>

#include "tui/console.h"

namespace px3 {

// Lists the files of path matching mask ("" is the current directory).
// Returns the picked file's name, or the empty text after Esc (or Enter on an
// empty list); path becomes the absolute directory last shown.
std::string BrowseForFile(Console& console, std::string_view mask, std::string& path);

// Lists the sub-directories of start ("" is the current directory). Enter on
// an entry goes into it; F10 chooses the highlighted entry (the parent entry
// chooses the parent); Esc chooses the directory shown. Returns the chosen
// directory, absolute.
std::string BrowseForDirectory(Console& console, std::string_view start);

}  // namespace px3

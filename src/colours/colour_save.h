#pragma once
// Saving the colour file from the screens, apart from its format so that
// the format needs no screen (the colour-file fuzz target builds it alone).
#include <filesystem>

#include "tui/console.h"

namespace px3 {

// Saves the current colour constants to the colour file of `directory`
// (replacing it atomically); a failure shows the "lecteur non pret" alert
// and keeps the old file. True when saved.
bool SaveColours(Console& console, const std::filesystem::path& directory);

}  // namespace px3

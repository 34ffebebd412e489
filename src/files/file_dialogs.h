#pragma once
// The questions and alerts of the file operations, each in a one-line
// window on row 12.
#include <filesystem>

#include "tui/console.h"

namespace px3 {

// "remplacement du fichier existant : O/N? ": true for O or o.
bool AskReplaceFile(Console& console);

// The "erreur" alerts; each closes on a key.
void ShowDriveNotReady(Console& console);   // nothing can be created on the drive
void ShowUnreadableFile(Console& console);  // not a configuration file, or it cannot be read
void ShowWriteFailed(Console& console);     // the save failed; the old file is kept
// A link the save would not follow (another user's, in a shared folder), named
// under the alert's text (its end, when the whole path does not fit).
void ShowLinkRefused(Console& console, const std::filesystem::path& link);

}  // namespace px3

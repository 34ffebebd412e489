#pragma once
// Where a command finds the journal: the backups folder beside its file
// (PX3_BACKUP_DIR when set), and the shared journal on a server.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "platform/process/settings.h"

namespace px3::cli {

// The backups folder beside `file` (PX3_BACKUP_DIR when set), which holds
// the journal; the standard input's, or none, is the working folder's.
std::filesystem::path BackupFolderBeside(const std::optional<std::filesystem::path>& file,
                                         const Settings& settings);

// The shared journal: --journal, or PX3_JOURNAL; empty for the local
// journal alone.
std::string SharedJournal(const ParsedArguments& args, const Settings& settings);

}  // namespace px3::cli

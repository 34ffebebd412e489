/*
 * Works out which backups folder and which shared journal a command uses, from its arguments and
 * the settings.
 */
#include "cli/journal_place.h"

#include "journal/read_copies.h"

namespace px3::cli {

std::filesystem::path BackupFolderBeside(const std::optional<std::filesystem::path>& file,
                                         const Settings& settings) {
  // Made absolute first: a bare name such as "a.px3" has an empty parent path.
  const std::filesystem::path folder = file && *file != "-"
                                           ? std::filesystem::absolute(*file).parent_path()
                                           : std::filesystem::current_path();
  return ReadCopiesFolder(settings.backupDir.c_str(), folder);
}

std::string SharedJournal(const ParsedArguments& args, const Settings& settings) {
  return args.Value("--journal").value_or(settings.journal);
}

}  // namespace px3::cli

#pragma once
// `px3 journal`: the records of the journal of the backups folder, newest
// first, as a table or as CSV.
#include <filesystem>
#include <string>

#include "cli/command_line.h"

namespace px3::cli {

struct JournalListing {
  std::filesystem::path file = {};  // journal.sqlite of the backups folder
  std::string serial = {};          // --serie: six digits, or empty
  std::string since = {};           // --depuis: AAAA-MM-JJ, or empty
  std::string fileName = {};        // --fichier: a file or copy name, or empty
  bool csv = false;
};

// 0 with records shown, 1 when none matches, 2 for a wrong option or a
// journal that cannot be read.
int JournalCommand(const JournalListing& listing, CommandStreams streams);

}  // namespace px3::cli

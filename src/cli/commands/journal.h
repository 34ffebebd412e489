#pragma once
// `px3 journal`: the records of the journal of the backups folder, newest
// first, as a table or as CSV.
#include <filesystem>
#include <string>

#include "cli/command_streams.h"

namespace px3::cli {

struct JournalListing {
  std::filesystem::path file = {};  // journal.sqlite of the backups folder
  std::string serial = {};          // --serie: six digits, or empty
  std::string since = {};           // --depuis: AAAA-MM-JJ, or empty
  std::string fileName = {};        // --fichier: a file or copy name, or empty
  bool csv = false;
  std::string server = {};  // --journal or PX3_JOURNAL: the shared journal, or empty
};

// 0 with records shown, 1 when none matches, 2 for a wrong option or a
// journal that cannot be read.
int JournalCommand(const JournalListing& listing, CommandStreams streams);

// `px3 journal sync`: sends the records of the local journal `file` that
// the shared journal `server` lacks (or lacks the end of); sending again
// adds nothing. 0 when done (even with nothing to send), 2 when either
// journal cannot be read or the server cannot be reached.
int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams);

}  // namespace px3::cli

#pragma once
// `px3 journal`: the records of the journal of the backups folder, newest
// first, as a table or as CSV.
#include <filesystem>
#include <string>

#include "cli/command_streams.h"

namespace px3::cli {

// What `px3 journal` lists; each filter, as typed, empty when not given.
struct JournalListing {
  std::filesystem::path file = {};  // journal.sqlite of the backups folder
  std::string serial = {};          // --serie: six digits
  std::string since = {};           // --depuis: AAAA-MM-JJ
  std::string fileName = {};        // --fichier: a file or copy name
  bool csv = false;
  std::string workbook = {};  // --xlsx: the records into this workbook instead
  std::string server = {};  // --journal or PX3_JOURNAL: the shared journal
  std::string until = {};   // --jusqu-au: AAAA-MM-JJ, that day included
  std::string bench = {};   // --banc: a bench's name
  std::string lot = {};     // --lot: a fleet's id, or its first hexadecimal digits
  std::string operation = {};  // --operation: lecture, programmation, ...
  std::string outcome = {};    // --resultat: reussi, echec, en-cours, ...
  // Where to look for a fleet's journals when the working folder has none
  // (its subfolders); empty: nowhere.
  std::filesystem::path fleetsIn = {};
};

// Lists the records as they are read, the table's headers (or the CSV's)
// before the first. 0 with records shown, 1 when none matches, 2 for a
// wrong option or a journal that cannot be read.
int JournalCommand(const JournalListing& listing, CommandStreams streams);

// `px3 journal sync`: sends the records of the local journal `file` that
// the shared journal `server` lacks (or lacks the end of); sending again
// adds nothing. 0 when done (even with nothing to send), 2 when either
// journal cannot be read or the server cannot be reached.
int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams);

}  // namespace px3::cli

#pragma once
// The board's state without a server: the fleets of the folders given and
// the journal of each (its backups folder's), read again at each refresh.
// No run publishes its ports here: each port's line is what its newest
// record in the journal says (an operation still open is under way).
#include <filesystem>
#include <string>
#include <vector>

#include "board/board_feed.h"
#include "fleet/fleet_folder.h"
#include "journal/journal_record.h"

namespace px3::board {

class LocalSource : public BoardSource {
 public:
  // `backupDir`: PX3_BACKUP_DIR, empty for sauvegardes/ of each folder.
  LocalSource(std::vector<std::filesystem::path> folders, std::string backupDir);
  BoardState Read() override;

 private:
  std::vector<std::filesystem::path> folders_;
  std::string backupDir_;
};

// The records of the journal of the fleet in `folder` (none when it has
// none yet), or why they cannot be read (French).
struct FolderRecords {
  std::vector<journal::JournalRecord> records = {};
  std::string problem = {};
};
FolderRecords ReadFolderRecords(const std::filesystem::path& folder, const std::string& backupDir);

// What a fleet and the records of its journal (newest first) add to the
// state: its lot, its failures, its counts, its ports' lines.
void AddLocalLot(const fleet::Fleet& fleet, const std::vector<journal::JournalRecord>& records,
                 BoardState& state);

}  // namespace px3::board

#pragma once
// What the fleet commands read before they work: the fleet from its folder
// and what a journal (this bench's, or the shared one) says of its sets.
// Each failure is said on the fleet's screen, and gives nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fleet/fleet_folder.h"
#include "fleet/fleet_screen.h"
#include "journal/journal_record.h"

namespace px3::fleet {

std::optional<Fleet> LoadFleet(const std::filesystem::path& folder, FleetScreen& screen);

// A fleet prepared for a shared queue is never run on one bench alone:
// true (said) when `server` is empty for such a fleet. `command` is
// "program" or "status".
bool NeedsItsServer(const Fleet& fleet, const std::string& server, std::string_view command,
                    FleetScreen& screen);

// The journal (and the backups) of a fleet: sauvegardes/ of its folder, or
// `backupDir` (PX3_BACKUP_DIR) when set.
std::filesystem::path JournalOf(const std::filesystem::path& folder, const std::string& backupDir);

// The records of the journal `file`, newest first; none when there is no
// journal yet.
std::optional<std::vector<journal::JournalRecord>> JournalRecords(
    const std::filesystem::path& file, FleetScreen& screen);

// The shared journal's records of the fleet's sets, each set's newest
// first (all FleetStatus needs).
std::optional<std::vector<journal::JournalRecord>> ServerRecords(const std::string& server,
                                                                 const Fleet& fleet,
                                                                 std::string_view command,
                                                                 FleetScreen& screen);

}  // namespace px3::fleet

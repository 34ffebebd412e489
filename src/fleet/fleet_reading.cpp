/*
 * Turns the fleet folder and the journals into plain values for the fleet commands. A failure to
 * read becomes a line on the screen and an empty optional, so a caller tests the result and
 * returns without a message of its own. An empty vector is a different answer: the journal was
 * reached, or does not exist yet, and has no records to give. The journal stores are local to the
 * functions that query them, so none outlives its call.
 */
#include "fleet/fleet_reading.h"

#include <system_error>
#include <utility>

#include "fleet/queue_schema.h"
#include "journal/pg_journal.h"
#include "journal/read_copies.h"
#include "journal/sqlite_journal.h"

namespace px3::fleet {

std::optional<Fleet> LoadFleet(const std::filesystem::path& folder, FleetScreen& screen) {
  FleetReading read = ReadFleet(folder);
  if (!read.fleet) screen.Say("px3 fleet : " + read.problem);
  return std::move(read.fleet);
}

bool NeedsItsServer(const Fleet& fleet, const std::string& server, std::string_view command,
                    FleetScreen& screen) {
  if (!fleet.shared || !server.empty()) return false;
  screen.Say("px3 fleet " + std::string(command) +
             " : ce lot est partagé entre bancs : donnez son serveur (--journal URL ou "
             "PX3_JOURNAL)");
  return true;
}

std::filesystem::path JournalOf(const std::filesystem::path& folder, const std::string& backupDir) {
  // The parent of the path returned here is also the folder where a run keeps its backups.
  return ReadCopiesFolder(backupDir.c_str(), std::filesystem::absolute(folder)) /
         journal::kJournalFileName;
}

std::optional<std::vector<journal::JournalRecord>> JournalRecords(
    const std::filesystem::path& file, FleetScreen& screen) {
  std::error_code error;
  // A fleet's first run has no journal: an empty vector, not nullopt, lets it go on with no
  // earlier states.
  if (!std::filesystem::exists(file, error)) return std::vector<journal::JournalRecord>{};
  try {
    journal::SqliteJournalStore store(file, journal::JournalAccess::kList);
    return store.Find({});
  } catch (const journal::JournalError& e) {
    screen.Say(std::string("px3 fleet : journal illisible : ") + e.what());
    return std::nullopt;
  }
}

std::optional<std::vector<journal::JournalRecord>> ServerRecords(const std::string& server,
                                                                 const Fleet& fleet,
                                                                 std::string_view command,
                                                                 FleetScreen& screen) {
  try {
    journal::PgJournalStore store(server, journal::JournalAccess::kList, QueueSchemaSteps());
    std::vector<journal::JournalRecord> records;
    // One query a set, in the fleet's order, so records of different sets are not sorted by time
    // among themselves. An error at any set drops what was gathered: states are not worked out
    // from part of a fleet.
    for (const FleetSet& set : fleet.sets)
      for (journal::JournalRecord& record : store.Find({.serial = set.serial}))
        records.push_back(std::move(record));
    return records;
  } catch (const journal::JournalError& e) {
    screen.Say("px3 fleet " + std::string(command) + " : journal partagé inutilisable : " +
               e.what());
    return std::nullopt;
  }
}

}  // namespace px3::fleet

/*
 * Copies journal records from the bench's own SQLite file to the fleet's shared PostgreSQL
 * journal. Want may be called from another thread and leaves just a flag and a wake-up; the woken
 * thread calls SendIfWanted, which does the slow work and posts the count on the screen. Send can
 * also be called directly.
 */
#include "fleet/bench_records.h"

#include <ctime>
#include <system_error>
#include <vector>

#include "fleet/queue_schema.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"

namespace px3::fleet {

BenchRecords::BenchRecords(const Fleet& fleet, std::string server,
                           std::filesystem::path journalFile, Clock& wake)
    : fleet_(fleet),
      server_(std::move(server)),
      journalFile_(std::move(journalFile)),
      wake_(wake),
      // A second early: a record started in the same second counts.
      since_(journal::IsoUtc(std::time(nullptr) - 1)) {}

void BenchRecords::Want() {
  wanted_ = true;
  wake_.Notify();
}

void BenchRecords::SendIfWanted(FleetScreen& screen) {
  // The flag is cleared before the sending, so a Want that arrives meanwhile is kept for another
  // round.
  if (!wanted_.exchange(false)) return;
  // Neither 0 (nothing new) nor -1 (failure) is announced.
  if (const long long sent = Send(); sent > 0) screen.Post(SentText(sent));
}

std::string BenchRecords::SentText(long long sent) {
  return std::to_string(sent) + (sent == 1 ? " opération gardée sur ce banc envoyée"
                                           : " opérations gardées sur ce banc envoyées") +
         " au journal partagé";
}

long long BenchRecords::Send() {
  std::error_code error;
  if (!std::filesystem::exists(journalFile_, error)) return 0;
  try {
    std::vector<journal::JournalRecord> kept;
    {
      // The inner block closes the bench's journal before the server is contacted.
      journal::SqliteJournalStore bench(journalFile_, journal::JournalAccess::kList);
      for (journal::JournalRecord& record : bench.Find({}))
        if (record.started >= since_ || fleet_.Find(record.serial) != nullptr)
          kept.push_back(std::move(record));
    }
    if (kept.empty()) return 0;
    journal::PgJournalStore shared(server_, journal::JournalAccess::kWrite, QueueSchemaSteps());
    return shared.SendMissing(kept);
  } catch (const journal::JournalError&) {
    // Still away, or the bench's journal busy: the next return, the end of
    // the run or journal sync sends them.
    return -1;
  }
}

}  // namespace px3::fleet

/*
 * Lists journal records, and copies the local ones to a shared PostgreSQL journal. A listing
 * checks its options first, then puts one query either to the server, when one is named, or to the
 * local SQLite file; both paths end in Show, which picks workbook, CSV or table. The sync reads
 * the local journal before it opens the shared one. A JournalError from a store ends in a message
 * and kUnreadable.
 */
#include "cli/journal_command.h"

#include <ostream>
#include <system_error>

#include "cli/output_file.h"
#include "cli/serial_number.h"
#include "fleet/queue_schema.h"
#include "journal/journal_listing.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"
#include "report/report_workbook.h"

namespace px3::cli {
namespace {

int Show(const std::vector<journal::JournalRecord>& records, const JournalListing& listing,
         CommandStreams streams) {
  // Tested before the workbook branch, so an empty result opens no output and replaces no existing
  // workbook.
  if (records.empty()) {
    streams.err << "px3 journal : aucun enregistrement ne correspond\n";
    return kChecksFailed;
  }
  if (!listing.workbook.empty()) {
    OutputFile output(listing.workbook, streams.out);
    const report::Workbook book = report::JournalWorkbook(records);
    // Write runs only once the workbook is built, so a failed build leaves a regular file at that
    // path as it was; the message takes its reason from the step that failed.
    if (book.ok() && output.Write(book.bytes)) return kSuccess;
    streams.err << "px3 journal : classeur non écrit : " << output.Name() << " : "
                << (book.ok() ? output.problem() : book.problem) << "\n";
    return kUnreadable;
  }
  const bool csv = listing.csv;
  streams.out << (csv ? journal::JournalCsv(records) : journal::JournalTable(records))
              << std::flush;
  // The flush just before brings a write error out here, so a full disk does not end as kSuccess.
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace

int JournalCommand(const JournalListing& listing, CommandStreams streams) {
  journal::JournalQuery query{.serial = listing.serial, .file = listing.fileName};
  if (listing.csv && !listing.workbook.empty()) {
    streams.err << "px3 journal : --csv ou --xlsx, pas les deux\n";
    return kUnreadable;
  }
  if (!listing.serial.empty() && !IsSerialNumber(listing.serial)) {
    streams.err << "px3 journal : --serie attend un numéro de 6 chiffres\n";
    return kUnreadable;
  }
  if (!listing.since.empty()) {
    const auto since = journal::LocalDayStart(listing.since);
    if (!since) {
      streams.err << "px3 journal : --depuis attend une date AAAA-MM-JJ\n";
      return kUnreadable;
    }
    query.since = *since;
  }
  std::vector<journal::JournalRecord> records;
  if (!listing.server.empty()) {
    // A named server takes the place of the local file: when it fails, listing.file is not tried
    // instead.
    try {
      journal::PgJournalStore store(listing.server, journal::JournalAccess::kList,
                                    fleet::QueueSchemaSteps());
      records = store.Find(query);
    } catch (const journal::JournalError& e) {
      streams.err << "px3 journal : journal partagé illisible : " << e.what() << "\n";
      return kUnreadable;
    }
    return Show(records, listing, streams);
  }
  std::error_code error;
  // Checked before the store is opened, so a folder without a journal ends like a search without a
  // match, not like an unreadable journal.
  if (!std::filesystem::exists(listing.file, error)) {
    streams.err << "px3 journal : aucun enregistrement (pas de journal "
                << listing.file.string() << ")\n";
    return kChecksFailed;
  }
  try {
    journal::SqliteJournalStore store(listing.file, journal::JournalAccess::kList);
    records = store.Find(query);
  } catch (const journal::JournalError& e) {
    streams.err << "px3 journal : journal illisible : " << e.what() << "\n";
    return kUnreadable;
  }
  return Show(records, listing, streams);
}

int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams) {
  if (server.empty()) {
    streams.err << "px3 journal sync : pas de journal partagé (--journal URL ou PX3_JOURNAL)\n";
    return kUnreadable;
  }
  std::vector<journal::JournalRecord> records;
  std::error_code error;
  // A missing local file is no error here: records stays empty and the shared journal is still
  // opened.
  if (std::filesystem::exists(file, error)) {
    try {
      journal::SqliteJournalStore local(file, journal::JournalAccess::kList);
      records = local.Find({});
    } catch (const journal::JournalError& e) {
      streams.err << "px3 journal sync : journal illisible : " << e.what() << "\n";
      return kUnreadable;
    }
  }
  long long sent = 0;
  try {
    journal::PgJournalStore shared(server, journal::JournalAccess::kWrite,
                                   fleet::QueueSchemaSteps());
    sent = shared.SendMissing(records);
  } catch (const journal::JournalError& e) {
    streams.err << "px3 journal sync : journal partagé injoignable : " << e.what() << "\n";
    return kUnreadable;
  }
  // French takes the plural from two up: 0 and 1 give "opération envoyée", 2 gives "opérations
  // envoyées". The server is printed masked because a connection string can hold a password.
  streams.out << "px3 journal sync : " << sent << " opération" << (sent > 1 ? "s" : "")
              << " envoyée" << (sent > 1 ? "s" : "") << " à " << journal::MaskedConnection(server)
              << " (" << records.size() << " dans " << file.string() << ")\n"
              << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace px3::cli

#include "cli/journal_command.h"

#include <ostream>
#include <system_error>

#include "cli/serial_number.h"
#include "fleet/queue_schema.h"
#include "journal/journal_listing.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"

namespace px3::cli {
namespace {

// What the listing gathers before writing it out.
constexpr std::size_t kListingBuffer = 64 * 1024;

// Prints the records as the store reads them, the headers before the
// first: whatever the journal's size, px3 holds one record (and a few of
// its lines) at a time. Returns how many were printed; stops when the
// output fails.
long long List(journal::JournalStore& store, const journal::JournalQuery& query, bool csv,
               std::ostream& out) {
  long long listed = 0;
  std::string lines;
  const auto flush = [&] {
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    lines.clear();
    return static_cast<bool>(out);
  };
  store.Each(query, [&](const journal::JournalRecord& record) {
    if (listed++ == 0) lines = csv ? journal::JournalCsvHeader() : journal::JournalTableHeader();
    if (csv) {
      journal::AppendCsvRow(lines, record);
    } else {
      journal::AppendTableRows(lines, record);
    }
    return lines.size() < kListingBuffer || flush();
  });
  flush();
  return listed;
}

int Shown(long long listed, CommandStreams streams) {
  if (listed == 0) {
    streams.err << "px3 journal : aucun enregistrement ne correspond\n";
    return kChecksFailed;
  }
  streams.out << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace

int JournalCommand(const JournalListing& listing, CommandStreams streams) {
  journal::JournalQuery query{.serial = listing.serial, .file = listing.fileName};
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
  long long listed = 0;
  if (!listing.server.empty()) {
    try {
      journal::PgJournalStore store(listing.server, journal::JournalAccess::kList,
                                    fleet::QueueSchemaSteps());
      listed = List(store, query, listing.csv, streams.out);
    } catch (const journal::JournalError& e) {
      streams.err << "px3 journal : journal partagé illisible : " << e.what() << "\n";
      return kUnreadable;
    }
    return Shown(listed, streams);
  }
  std::error_code error;
  if (!std::filesystem::exists(listing.file, error)) {
    streams.err << "px3 journal : aucun enregistrement (pas de journal "
                << listing.file.string() << ")\n";
    return kChecksFailed;
  }
  try {
    journal::SqliteJournalStore store(listing.file, journal::JournalAccess::kList);
    listed = List(store, query, listing.csv, streams.out);
  } catch (const journal::JournalError& e) {
    streams.err << "px3 journal : journal illisible : " << e.what() << "\n";
    return kUnreadable;
  }
  return Shown(listed, streams);
}

int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams) {
  if (server.empty()) {
    streams.err << "px3 journal sync : pas de journal partagé (--journal URL ou PX3_JOURNAL)\n";
    return kUnreadable;
  }
  std::vector<journal::JournalRecord> records;
  std::error_code error;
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
  streams.out << "px3 journal sync : " << sent << " opération" << (sent > 1 ? "s" : "")
              << " envoyée" << (sent > 1 ? "s" : "") << " à " << journal::MaskedConnection(server)
              << " (" << records.size() << " dans " << file.string() << ")\n"
              << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace px3::cli

// px3 journal [sync]: the records of the journal, newest first; sync sends
// the shared journal what the local one holds more.
#include "cli/commands/journal.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/output_file.h"
#include "cli/serial_number.h"
#include "fleet/queue_schema.h"
#include "journal/deferred_records.h"
#include "journal/journal_listing.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/read_copies.h"
#include "journal/sqlite_journal.h"
#include "report/report_workbook.h"

namespace px3::cli {
namespace {

// Lists operation records from a local SQLite journal or a shared PostgreSQL one, as a table, CSV
// or workbook, and can send the local records to the shared one. RunJournal settles the folder and
// the options, then hands over to JournalCommand or JournalSyncCommand. A listing goes from
// QueryOf, which checks the typed filters before a store is opened, through Listed, which returns
// a count, to Shown, which turns that count into the exit code. Store errors arrive as
// JournalError and are caught in the two commands, so the helpers between them let the exception
// pass.
constexpr std::string_view kName = "journal";
constexpr std::string_view kSync = "journal sync";

// What the listing gathers before writing it out.
constexpr std::size_t kListingBuffer = 64 * 1024;

// Prints the records as the store reads them, the headers before the
// first: whatever the journal's size, px3 holds one record (and a few of
// its lines) at a time. Returns how many were printed; stops when the
// output fails.
long long List(journal::JournalStore& store, const journal::JournalQuery& query, bool csv,
               std::ostream& out) {
  // Doubles as the "header still to be written" flag: it is zero just for the first record, so a
  // query that matches nothing prints no header either.
  long long listed = 0;
  std::string lines;
  // Empties the buffer whether or not the write worked, and returns the stream's state so that the
  // caller can stop reading.
  const auto flush = [&] {
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    lines.clear();
    return static_cast<bool>(out);
  };
  store.Each(query, [&](const journal::JournalRecord& record) {
    // Assigns rather than appends, which is harmless because the buffer is still empty at the
    // first record.
    if (listed++ == 0) lines = csv ? journal::JournalCsvHeader() : journal::JournalTableHeader();
    if (csv) {
      journal::AppendCsvRow(lines, record);
    } else {
      journal::AppendTableRows(lines, record);
    }
    // Returning false ends the reading. The buffer is written once it reaches 65536 bytes, so it
    // may exceed that by the rows of the last record; below that size flush() is not called and
    // reading goes on.
    return lines.size() < kListingBuffer || flush();
  });
  // Writes the rows left under the threshold. Its result is dropped here because Shown tests the
  // same stream afterwards.
  flush();
  return listed;
}

// The records into the workbook --xlsx names, or listed; how many, or -1
// (said) when the workbook could not be written.
long long Listed(journal::JournalStore& store, const journal::JournalQuery& query,
                 const JournalListing& listing, CommandStreams streams) {
  // From here on the whole result is held in memory, unlike List: the workbook is built from the
  // full vector of records.
  if (listing.workbook.empty()) return List(store, query, listing.csv, streams.out);
  const std::vector<journal::JournalRecord> records = store.Find(query);
  // Leaves before the OutputFile is constructed, so a query without a match goes straight to the
  // "nothing matches" message of Shown.
  if (records.empty()) return 0;
  OutputFile output(listing.workbook, streams.out);
  const report::Workbook book = report::JournalWorkbook(records);
  // A workbook that could not be built is not written at all; the message below then takes its
  // reason from the book, otherwise from the output.
  if (book.ok() && output.Write(book.bytes)) return static_cast<long long>(records.size());
  Say(streams.err, {.command = kName,
                    .what = "classeur non écrit",
                    .where = output.Name(),
                    .reason = book.ok() ? output.problem() : book.problem});
  return -1;
}

// Takes the count from Listed: negative means the failure was already reported, so it adds no
// second message; zero is a valid query without a match and gives kChecksFailed, not kUnreadable.
int Shown(long long listed, CommandStreams streams) {
  if (listed < 0) return kUnreadable;
  if (listed == 0) {
    Say(streams.err, {.command = kName, .what = "aucun enregistrement ne correspond"});
    return kChecksFailed;
  }
  // Flushed before the test, since a full disk or a closed pipe may show only when buffered text
  // really leaves; otherwise the command could report success for a truncated listing.
  streams.out << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

// The filters as the store takes them; nullopt (said) for a value that is
// not one.
std::optional<journal::JournalQuery> QueryOf(const JournalListing& listing,
                                             CommandStreams streams) {
  // Reports the message and yields nullopt, so each check below can refuse and return in one
  // statement.
  const auto refuse = [&](std::string what) {
    Say(streams.err, {.command = kName, .what = std::move(what)});
    return std::nullopt;
  };
  if (listing.csv && !listing.workbook.empty()) return refuse("--csv ou --xlsx, pas les deux");
  journal::JournalQuery query{.serial = listing.serial,
                              .bench = listing.bench,
                              .file = listing.fileName};
  // An empty serial means no filter and skips the check; anything else must be a full serial
  // number, so part of one is refused rather than searched for.
  if (!listing.serial.empty() && !IsSerialNumber(listing.serial))
    return refuse("--serie attend un numéro de 6 chiffres");
  if (!listing.since.empty()) {
    const auto since = journal::LocalDayStart(listing.since);
    if (!since) return refuse("--depuis attend une date AAAA-MM-JJ");
    query.since = *since;
  }
  if (!listing.until.empty()) {
    // Takes the day after, not the start of the day as --depuis does, because the typed day is to
    // be included: for 2024-05-31 the bound is derived from 1 June.
    const auto until = journal::LocalDayAfter(listing.until);
    if (!until) return refuse("--jusqu-au attend une date AAAA-MM-JJ");
    query.until = *until;
  }
  if (!listing.lot.empty()) {
    const auto lot = journal::LotFromWord(listing.lot);
    if (!lot)
      return refuse("--lot attend l'identifiant d'un lot, ou ses premiers chiffres (4 au moins, "
                    "de 0 à 9 et de a à f), tel que px3 journal le montre");
    query.lot = *lot;
  }
  if (!listing.operation.empty()) {
    // Assigned straight into the query, where an unknown word leaves the same empty value as an
    // option not given. Without the refusal below, a misspelt word would silently drop the filter.
    query.operation = journal::OperationFromWord(listing.operation);
    if (!query.operation)
      return refuse("--operation attend l'un de : " + std::string(journal::OperationWords()));
  }
  if (!listing.outcome.empty()) {
    query.outcome = journal::OutcomeFromWord(listing.outcome);
    if (!query.outcome)
      return refuse("--resultat attend l'un de : " + std::string(journal::OutcomeWords()));
  }
  return query;
}

// The folders of `parent` that hold a journal of their own, as a fleet's
// folder does (a few, for a message): where the technician may have meant.
std::vector<std::string> FoldersWithAJournal(const std::filesystem::path& parent) {
  constexpr std::size_t kMostNamed = 3;
  // Bounds the time spent in a huge working folder. It counts entries of any kind, plain files
  // included, so a folder past the first 500 entries is not found.
  constexpr std::size_t kMostLooked = 500;
  std::vector<std::string> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(parent, error);
  std::size_t looked = 0;
  // A parent that cannot be opened sets the error and gives no entries, so the result is empty
  // rather than an exception. The increment sets the error code afresh, so a failed check on one
  // entry does not end the walk.
  for (auto at = entries; !error && at != std::filesystem::directory_iterator();
       at.increment(error)) {
    if (++looked > kMostLooked) break;
    const std::filesystem::path journal =
        at->path() / kReadCopiesFolder / std::string(journal::kJournalFileName);
    if (at->is_directory(error) && std::filesystem::is_regular_file(journal, error))
      found.push_back(at->path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted before the cut: with e, b, d and a
  // found, a, b and d remain. NoJournal suggests the first one.
  std::sort(found.begin(), found.end());
  if (found.size() > kMostNamed) found.resize(kMostNamed);
  return found;
}

// Says that the local journal is missing, and where a fleet's is.
void NoJournal(const JournalListing& listing, CommandStreams streams) {
  Say(streams.err,
      {.command = kName,
       .what = "aucun enregistrement (pas de journal " + listing.file.string() + ")",
       .oneLine = true});
  // Empty when --dossier or the backup folder setting already chose the place; a hint about
  // subfolders of the working folder would then mislead.
  if (listing.fleetsIn.empty()) return;
  const std::vector<std::string> folders = FoldersWithAJournal(listing.fleetsIn);
  if (folders.empty()) return;
  Say(streams.err, {.command = kName,
                    .what = "journal d'un lot dans son dossier",
                    .reason = "px3 journal --dossier " + folders[0]});
}

// Records another program's lock kept out of the journal, that the next
// write to it puts there: said, as they are not listed yet.
void SayDeferred(const std::filesystem::path& file, CommandStreams streams) {
  // Reads the count kept beside the journal file, so this makes sense for the local journal and is
  // not called for a shared one.
  const std::size_t waiting = journal::DeferredRecords(file).Count();
  if (waiting == 0) return;
  const std::string s = waiting > 1 ? "s" : "";
  Say(streams.err, {.command = kName,
                    .what = std::to_string(waiting) + " enregistrement" + s + " différé" + s +
                            " (pas encore dans la liste)",
                    .reason = "écrit" + s + " à la prochaine opération"});
}

// The option given with an empty value, if any: an empty filter would
// choose nothing, or everything.
std::optional<std::string_view> EmptyValue(const ParsedArguments& args, const CommandUsage& usage) {
  // Options whose usage names no value are flags and are skipped. For the others, an absent option
  // compares unequal to an empty string, so --lot "" is caught while a missing --lot is not.
  for (const OptionUsage& option : usage.options)
    if (!option.value.empty() && args.Value(option.name) == std::string())
      return option.name;
  return std::nullopt;
}

}  // namespace

// Built once at first use and kept for the life of the program, so the returned reference stays
// valid. RunJournal passes it to EmptyValue, so an option added here with a value name is covered
// by the empty value check without further code.
const CommandUsage& JournalUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "[sync]",
      .minArguments = 0,
      .maxArguments = 1,
      .summary = "Les opérations notées dans le journal du dossier des sauvegardes (ou le "
                 "journal partagé), les plus récentes d'abord ; sync : envoie au serveur "
                 "ce que le journal local tient de plus.",
      .options = {{"--serie", "", "N", "celles du poste de ce numéro de série"},
                  {"--depuis", "", "AAAA-MM-JJ", "celles à partir de ce jour"},
                  {"--jusqu-au", "", "AAAA-MM-JJ", "celles jusqu'à ce jour compris"},
                  {"--fichier", "", "NOM", "celles dont le fichier ou la copie porte ce nom"},
                  {"--banc", "", "NOM",
                   "celles de ce banc (PX3_BENCH du banc, sinon le nom de sa machine)"},
                  {"--lot", "", "ID",
                   "celles de ce lot : son identifiant, ou ses premiers chiffres (la liste en "
                   "montre 12)"},
                  {"--operation", "", "MOT", "celles de ce genre : lecture, programmation, "
                                             "verification ou defaut"},
                  {"--resultat", "", "MOT",
                   "celles qui ont fini ainsi : reussi, echec, abandonne, interrompu, en-cours, "
                   "fin-non-confirmee ou verification-differente"},
                  {"--dossier", "", "DOSSIER",
                   "le journal de ce dossier (celui d'un lot : son dossier) au lieu du dossier "
                   "courant"},
                  {"--csv", "", "", "tous les champs, pour un tableur"},
                  {"--xlsx", "", "CLASSEUR",
                   "tous les champs dans un classeur .xlsx, heures locales en dates"},
                  kJournalOption},
      .notes = "Le journal est journal.sqlite du dossier des sauvegardes (sauvegardes/ "
               "du dossier courant, ou de --dossier, ou PX3_BACKUP_DIR). Les filtres se "
               "combinent.",
      .exits = "0 opérations données (sync : envoyées), 1 aucune ne correspond, 2 "
               "journal illisible, serveur injoignable ou ligne de commande incorrecte"};
  return usage;
}

// Refuses empty values first, then finds the backups folder, then chooses between sync and
// listing. The order matters: later code reads an empty string as "option not given".
int RunJournal(const Invocation& call) {
  const ParsedArguments& args = call.args;
  if (const auto empty = EmptyValue(args, JournalUsage())) {
    Say(call.streams.err, {.command = kName, .what = std::string(*empty) + " attend une valeur"});
    return kUnreadable;
  }
  std::optional<std::filesystem::path> place;
  if (const auto folder = args.Value("--dossier")) {
    std::error_code error;
    // An absent folder is refused here; otherwise a mistyped name would look like a folder that
    // merely has no journal yet.
    if (!std::filesystem::is_directory(*folder, error)) {
      Say(call.streams.err,
          {.command = kName, .what = "--dossier : dossier absent", .reason = *folder});
      return kUnreadable;
    }
    place = *folder;
  }
  // A folder given with --dossier is made absolute before the backups folder is derived from it;
  // without the option, the choice is left to BackupFolderBeside and the settings.
  const std::filesystem::path folder =
      place ? ReadCopiesFolder(call.settings.backupDir.c_str(), std::filesystem::absolute(*place))
            : BackupFolderBeside(std::nullopt, call.settings);
  if (!args.positional.empty()) {
    // The one positional word accepted is "sync"; any other is refused instead of being taken for
    // a filter.
    if (args.positional[0] != "sync") {
      Say(call.streams.err, {.command = kName,
                             .what = "arguments attendus : [sync] [--journal URL] [--serie N] "
                                     "...\n      (px3 journal --help en donne l'usage)"});
      return kUnreadable;
    }
    return JournalSyncCommand(folder / journal::kJournalFileName,
                              SharedJournal(args, call.settings), call.streams);
  }
  // Without --dossier nor PX3_BACKUP_DIR, a fleet's journal may be in a
  // folder of the working one.
  const bool elsewhere = !place && call.settings.backupDir.empty();
  // Absent options become empty strings, which JournalListing defines as "no filter". This loses
  // nothing, since options typed with an empty value were refused above.
  return JournalCommand({.file = folder / journal::kJournalFileName,
                         .serial = args.Value("--serie").value_or(""),
                         .since = args.Value("--depuis").value_or(""),
                         .fileName = args.Value("--fichier").value_or(""),
                         .csv = args.Has("--csv"),
                         .workbook = args.Value("--xlsx").value_or(""),
                         .server = SharedJournal(args, call.settings),
                         .until = args.Value("--jusqu-au").value_or(""),
                         .bench = args.Value("--banc").value_or(""),
                         .lot = args.Value("--lot").value_or(""),
                         .operation = args.Value("--operation").value_or(""),
                         .outcome = args.Value("--resultat").value_or(""),
                         .fleetsIn = elsewhere ? std::filesystem::current_path()
                                               : std::filesystem::path()},
                        call.streams);
}

// Checks the filters before opening anything, so a bad option is reported even when the journal is
// missing or the server is down. A shared journal, when one is set, takes the place of the local
// file; the two are not merged.
int JournalCommand(const JournalListing& listing, CommandStreams streams) {
  const std::optional<journal::JournalQuery> query = QueryOf(listing, streams);
  if (!query) return kUnreadable;
  long long listed = 0;
  if (!listing.server.empty()) {
    try {
      // The constructor and the reading share one try block, as either may throw; a failure
      // halfway through a listing therefore still ends with kUnreadable, even if some rows were
      // already printed.
      journal::PgJournalStore store(listing.server, journal::JournalAccess::kList,
                                    fleet::QueueSchemaSteps());
      listed = Listed(store, *query, listing, streams);
    } catch (const journal::JournalError& e) {
      Say(streams.err, {.command = kName,
                        .what = "journal partagé illisible",
                        .reason = e.what(),
                        .oneLine = true});
      return kUnreadable;
    }
    return Shown(listed, streams);
  }
  std::error_code error;
  // Checked before the store is opened, so that a bench without a journal gets its own message and
  // status 1, not the status 2 of an unreadable one.
  if (!std::filesystem::exists(listing.file, error)) {
    NoJournal(listing, streams);
    return kChecksFailed;
  }
  try {
    journal::SqliteJournalStore store(listing.file, journal::JournalAccess::kList);
    listed = Listed(store, *query, listing, streams);
  } catch (const journal::JournalError& e) {
    Say(streams.err,
        {.command = kName, .what = "journal illisible", .reason = e.what(), .oneLine = true});
    return kUnreadable;
  }
  // Said before Shown so that the notice appears even when no record matched: the awaited record
  // may be one of those deferred. It goes to the error stream, which keeps CSV on standard output
  // intact.
  SayDeferred(listing.file, streams);
  return Shown(listed, streams);
}

// Opens the local journal first, then the shared one, and reads the former in batches into the
// latter. What the server already holds is settled by SendMissing, so this code keeps no mark of
// what was sent before.
int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams) {
  if (server.empty()) {
    Say(streams.err,
        {.command = kSync, .what = "pas de journal partagé (--journal URL ou PX3_JOURNAL)"});
    return kUnreadable;
  }
  // Stays null when the file does not exist. That is no error: the server is still contacted,
  // nothing is read, and the command reports zero operations.
  std::unique_ptr<journal::SqliteJournalStore> local;
  std::error_code error;
  const auto unreadable = [&](const journal::JournalError& e) {
    Say(streams.err,
        {.command = kSync, .what = "journal illisible", .reason = e.what(), .oneLine = true});
    return kUnreadable;
  };
  if (std::filesystem::exists(file, error)) {
    try {
      // Opened outside the shared journal's try block, so a local file that cannot be read is
      // reported before any connection is attempted.
      local = std::make_unique<journal::SqliteJournalStore>(file, journal::JournalAccess::kList);
    } catch (const journal::JournalError& e) {
      return unreadable(e);
    }
  }
  // The bench's records a few hundred at a time, whatever its journal's size.
  constexpr std::size_t kSentTogether = 500;
  long long sent = 0;
  std::size_t records = 0;
  try {
    journal::PgJournalStore shared(server, journal::JournalAccess::kWrite,
                                   fleet::QueueSchemaSteps());
    std::vector<journal::JournalRecord> batch;
    // Clears the batch after sending, so each record is handed over once. If SendMissing throws,
    // the exception leaves the reading loop too.
    const auto send = [&] {
      sent += shared.SendMissing(batch);
      batch.clear();
    };
    if (local) {
      local->Each({}, [&](const journal::JournalRecord& record) {
        batch.push_back(record);
        ++records;
        // With 1200 records, this sends at 500 and at 1000, and the last 200 wait for the call
        // after the loop.
        if (batch.size() == kSentTogether) send();
        return true;
      });
    }
    // Sends the remainder below a full batch. The batch may be empty here, with no local journal
    // or with exactly 1000 records, so SendMissing must accept an empty one.
    send();
  } catch (const journal::JournalError& e) {
    // Both stores work inside this try block, since records are sent while the local journal is
    // being read. The place carried by the error tells which one failed: the local path means an
    // unreadable file, anything else is put down to the server.
    if (e.where() == file.string()) return unreadable(e);
    Say(streams.err, {.command = kSync,
                      .what = "journal partagé injoignable",
                      .reason = e.what(),
                      .oneLine = true});
    return kUnreadable;
  }
  // The two figures differ by design: the first adds up what SendMissing returned, the second
  // counts the records read locally. A repeated sync of 1200 records can thus show 0 sent and 1200
  // held. The connection string is masked because it may carry a password.
  streams.out << "px3 journal sync : " << sent << " opération" << (sent > 1 ? "s" : "")
              << " envoyée" << (sent > 1 ? "s" : "") << " à " << journal::MaskedConnection(server)
              << " (" << records << " dans " << file.string() << ")\n"
              << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace px3::cli

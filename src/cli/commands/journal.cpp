// px3 journal [sync]: the records of the journal, newest first; sync sends
// the shared journal what the local one holds more.
#include "cli/commands/journal.h"

#include <ostream>
#include <system_error>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/common_options.h"
#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/serial_number.h"
#include "fleet/queue_schema.h"
#include "journal/journal_listing.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "journal";
constexpr std::string_view kSync = "journal sync";

int Show(const std::vector<journal::JournalRecord>& records, bool csv, CommandStreams streams) {
  if (records.empty()) {
    Say(streams.err, {.command = kName, .what = "aucun enregistrement ne correspond"});
    return kChecksFailed;
  }
  streams.out << (csv ? journal::JournalCsv(records) : journal::JournalTable(records))
              << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace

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
                  {"--fichier", "", "NOM", "celles dont le fichier ou la copie porte ce nom"},
                  {"--csv", "", "", "tous les champs, pour un tableur"},
                  kJournalOption},
      .notes = "Le journal est journal.sqlite du dossier des sauvegardes (sauvegardes/ "
               "du dossier courant, ou PX3_BACKUP_DIR).",
      .exits = "0 opérations données (sync : envoyées), 1 aucune ne correspond, 2 "
               "journal illisible, serveur injoignable ou ligne de commande incorrecte"};
  return usage;
}

int RunJournal(const Invocation& call) {
  const ParsedArguments& args = call.args;
  const std::filesystem::path folder = BackupFolderBeside(std::nullopt, call.settings);
  if (!args.positional.empty()) {
    if (args.positional[0] != "sync") {
      Say(call.streams.err, {.command = kName,
                             .what = "arguments attendus : [sync] [--journal URL] [--serie N] "
                                     "...\n      (px3 journal --help en donne l'usage)"});
      return kUnreadable;
    }
    return JournalSyncCommand(folder / journal::kJournalFileName,
                              SharedJournal(args, call.settings), call.streams);
  }
  return JournalCommand({.file = folder / journal::kJournalFileName,
                         .serial = args.Value("--serie").value_or(""),
                         .since = args.Value("--depuis").value_or(""),
                         .fileName = args.Value("--fichier").value_or(""),
                         .csv = args.Has("--csv"),
                         .server = SharedJournal(args, call.settings)},
                        call.streams);
}

int JournalCommand(const JournalListing& listing, CommandStreams streams) {
  journal::JournalQuery query{.serial = listing.serial, .file = listing.fileName};
  if (!listing.serial.empty() && !IsSerialNumber(listing.serial)) {
    Say(streams.err, {.command = kName, .what = "--serie attend un numéro de 6 chiffres"});
    return kUnreadable;
  }
  if (!listing.since.empty()) {
    const auto since = journal::LocalDayStart(listing.since);
    if (!since) {
      Say(streams.err, {.command = kName, .what = "--depuis attend une date AAAA-MM-JJ"});
      return kUnreadable;
    }
    query.since = *since;
  }
  std::vector<journal::JournalRecord> records;
  if (!listing.server.empty()) {
    try {
      journal::PgJournalStore store(listing.server, journal::JournalAccess::kList,
                                    fleet::QueueSchemaSteps());
      records = store.Find(query);
    } catch (const journal::JournalError& e) {
      Say(streams.err, {.command = kName,
                        .what = "journal partagé illisible",
                        .reason = e.what(),
                        .oneLine = true});
      return kUnreadable;
    }
    return Show(records, listing.csv, streams);
  }
  std::error_code error;
  if (!std::filesystem::exists(listing.file, error)) {
    Say(streams.err, {.command = kName,
                      .what = "aucun enregistrement (pas de journal " + listing.file.string() +
                              ")",
                      .oneLine = true});
    return kChecksFailed;
  }
  try {
    journal::SqliteJournalStore store(listing.file, journal::JournalAccess::kList);
    records = store.Find(query);
  } catch (const journal::JournalError& e) {
    Say(streams.err,
        {.command = kName, .what = "journal illisible", .reason = e.what(), .oneLine = true});
    return kUnreadable;
  }
  return Show(records, listing.csv, streams);
}

int JournalSyncCommand(const std::filesystem::path& file, const std::string& server,
                       CommandStreams streams) {
  if (server.empty()) {
    Say(streams.err,
        {.command = kSync, .what = "pas de journal partagé (--journal URL ou PX3_JOURNAL)"});
    return kUnreadable;
  }
  std::vector<journal::JournalRecord> records;
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    try {
      journal::SqliteJournalStore local(file, journal::JournalAccess::kList);
      records = local.Find({});
    } catch (const journal::JournalError& e) {
      Say(streams.err,
          {.command = kSync, .what = "journal illisible", .reason = e.what(), .oneLine = true});
      return kUnreadable;
    }
  }
  long long sent = 0;
  try {
    journal::PgJournalStore shared(server, journal::JournalAccess::kWrite,
                                   fleet::QueueSchemaSteps());
    sent = shared.SendMissing(records);
  } catch (const journal::JournalError& e) {
    Say(streams.err, {.command = kSync,
                      .what = "journal partagé injoignable",
                      .reason = e.what(),
                      .oneLine = true});
    return kUnreadable;
  }
  streams.out << "px3 journal sync : " << sent << " opération" << (sent > 1 ? "s" : "")
              << " envoyée" << (sent > 1 ? "s" : "") << " à " << journal::MaskedConnection(server)
              << " (" << records.size() << " dans " << file.string() << ")\n"
              << std::flush;
  return streams.out ? kSuccess : kUnreadable;
}

}  // namespace px3::cli

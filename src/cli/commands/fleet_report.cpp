// px3 fleet report DOSSIER [-o RAPPORT.html] [--xlsx CLASSEUR]: the lot
// report of a fleet, from its journal, as an HTML page and a workbook. The
// figures and their renderings are src/report's.
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/commands/fleet_commands.h"
#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/output_file.h"
#include "fleet/fleet_reading.h"
#include "fleet/queue_schema.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "journal/sqlite_journal.h"
#include "link/exchange_floor.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"
#include "report/report_html.h"
#include "report/report_workbook.h"

#ifndef PX3_VERSION
// Builds the report of one fleet from its journal and writes it as a page and, when asked, a
// workbook. FleetReportCommand opens the outputs, loads the fleet, gathers the journal records,
// computes one LotReport and renders it for each output. Up to the computation a failure returns
// at once; after it, a failed write is only noted in the status so that the other output still
// gets its turn.
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

constexpr std::string_view kName = "fleet report";

}  // namespace

int RunFleetReport(const Invocation& call) {
  // Writes files, as the commands that write files do.
  return WithoutWaits([&] {
    // Omitted options become the defaults that FleetReportCommand expects: "-" sends the page to
    // standard output, and an empty workbook name means no workbook.
    return FleetReportCommand({.folder = call.args.positional[1],
                               .output = call.args.Value("--sortie").value_or("-"),
                               .workbook = call.args.Value("--xlsx").value_or(""),
                               .journalServer = SharedJournal(call.args, call.settings)},
                              call.settings, call.streams);
  });
}

int FleetReportCommand(const FleetReportArgs& args, const Settings& settings,
                       CommandStreams streams) {
  // The outputs first: a FIFO waits here for its reader, before any work.
  OutputFile page(args.output, streams.out);
  // Stays empty unless a workbook was named, and the later steps test it before use.
  std::optional<OutputFile> workbook;
  if (!args.workbook.empty()) workbook.emplace(args.workbook, streams.out);
  // The list holds a null in place of an absent workbook, which the loop skips. The first output
  // that failed to open ends the command.
  for (const OutputFile* output : {&page, workbook ? &*workbook : nullptr}) {
    if (output == nullptr || output->ok()) continue;
    Say(streams.err, {.command = kName,
                      .what = "sortie impossible à ouvrir",
                      .where = output->Name(),
                      .reason = output->problem()});
    return kUnreadable;
  }
  // The page goes to standard output by default, so `--xlsx -` without -o is already a clash. Both
  // at once would mix the workbook's bytes with the HTML.
  if (workbook && page.isStandardOutput() && workbook->isStandardOutput()) {
    Say(streams.err,
        {.command = kName,
         .what = "la page et le classeur ne peuvent aller tous deux sur la sortie standard"});
    return kUnreadable;
  }
  fleet::FleetScreen screen(ScreenOf(streams));
  const auto fleet = fleet::LoadFleet(args.folder, screen);
  if (!fleet) return kUnreadable;
  if (fleet::NeedsItsServer(*fleet, args.journalServer, "report", screen)) return kUnreadable;
  // The lot's records, as `px3 journal --lot` lists them (the backup reads
  // before each programming included); a journal of a px3 older than the
  // lot column, every record.
  std::optional<std::vector<journal::JournalRecord>> records;
  const journal::JournalQuery ofTheLot{.lot = fleet->Id()};
  // Opening the store and querying it are both inside the try, so a JournalError from either gives
  // the same message and status.
  try {
    std::unique_ptr<journal::JournalStore> store;
    if (args.journalServer.empty()) {
      const std::filesystem::path file = fleet::JournalOf(args.folder, settings.backupDir);
      std::error_code error;
      // The error_code form of exists does not throw, and a path that cannot be examined counts as
      // absent. The store then stays null and the report is built from no records instead of
      // failing.
      if (std::filesystem::exists(file, error))
        store = std::make_unique<journal::SqliteJournalStore>(file, journal::JournalAccess::kList);
    } else {
      store = std::make_unique<journal::PgJournalStore>(
          args.journalServer, journal::JournalAccess::kList, fleet::QueueSchemaSteps());
    }
    // Done whether or not a store was opened, because the records are dereferenced below in both
    // cases.
    records.emplace();
    if (store) {
      *records = store->Find(ofTheLot);
      // An empty answer to the lot query triggers a second, unfiltered one, so BuildLotReport can
      // receive records from outside this lot.
      if (records->empty()) *records = store->Find({});
    }
  } catch (const journal::JournalError& e) {
    Say(streams.err, {.command = kName,
                      .what = args.journalServer.empty() ? "journal illisible"
                                                         : "journal partagé illisible",
                      .reason = e.what(),
                      .oneLine = true});
    return kUnreadable;
  }
  // Both renderings come from this single report, so the page and the workbook show the same
  // generation time and figures. The floor is divided by 1000 to pass from milliseconds to
  // seconds: 45000 becomes 45.
  const report::LotReport lot = report::BuildLotReport(
      report::LotOfFleet(*fleet), *records,
      {.generated = journal::IsoUtc(std::time(nullptr)),
       .version = PX3_VERSION,
       .floorSeconds = LinkExchangeFloor().ReadProgramVerifyMs() / 1000});
  int status = kSuccess;
  if (workbook) {
    const report::Workbook book = report::LotReportWorkbook(lot);
    // The workbook can fail while being built or while being written. A failed build skips the
    // write, and the reason is taken from whichever of the two went wrong.
    if (!book.ok() || !workbook->Write(book.bytes)) {
      Say(streams.err, {.command = kName,
                        .what = "classeur non écrit",
                        .where = workbook->Name(),
                        .reason = book.ok() ? workbook->problem() : book.problem});
      status = kUnreadable;
    }
  }
  // Runs even after a workbook failure. Success here does not reset the status, so one failed
  // output is enough for kUnreadable.
  if (!page.Write(report::LotReportHtml(lot))) {
    Say(streams.err, {.command = kName,
                      .what = "rapport non écrit",
                      .where = page.Name(),
                      .reason = page.problem()});
    status = kUnreadable;
  }
  return status;
}

}  // namespace px3::cli

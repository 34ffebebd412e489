/*
 * Runs the fleet commands: it passes arguments and settings to the fleet code through a
 * FleetScreen and turns each outcome into an exit code. The report does more of its work here: it
 * opens its outputs, loads the fleet, gathers journal records from the folder or a server, builds
 * one lot report and renders it as a page and, if asked, a workbook. In prepare, status and
 * program, an outcome without a return of its own leaves the switch and ends as kUnreadable.
 */
#include "cli/fleet_commands.h"

#include <ctime>
#include <optional>

#include "cli/output_file.h"
#include "fleet/fleet_program.h"
#include "fleet/fleet_reading.h"
#include "fleet/fleet_screen.h"
#include "fleet/status_report.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "link/exchange_floor.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"
#include "report/report_html.h"
#include "report/report_workbook.h"
#include "platform/process/signal_watch.h"
#include "platform/process/standard_streams.h"

namespace px3::cli {
namespace {

// Bundles the command's streams for the fleet code. `terminal` is about standard error, where the
// screen is drawn, not standard output.
fleet::ScreenStreams ScreenOf(CommandStreams streams) {
  return {.out = streams.out,
          .err = streams.err,
          .rawErr = streams.rawErr,
          .terminal = StandardErrorIsTerminal()};
}

}  // namespace

#ifndef PX3_VERSION
// Stands in when the build defines no version, so the report always has a text for that field.
#define PX3_VERSION "0"
#endif

int FleetReportCommand(const FleetReportArgs& args, const Settings& settings,
                       CommandStreams streams) {
  // The outputs first: a FIFO waits here for its reader, before any work.
  OutputFile page(args.output, streams.out);
  // Stays empty unless a workbook was asked for, and later steps test it before use.
  std::optional<OutputFile> workbook;
  if (!args.workbook.empty()) workbook.emplace(args.workbook, streams.out);
  // The second pointer is null without a workbook, and the loop skips it. The page comes first, so
  // its problem is the one reported when both fail.
  for (const OutputFile* output : {&page, workbook ? &*workbook : nullptr}) {
    if (output == nullptr || output->ok()) continue;
    streams.err << "px3 fleet report : " << output->Name() << " : " << output->problem() << "\n";
    return kUnreadable;
  }
  // Two documents on one stream would run together, so this is refused before the fleet is loaded.
  if (workbook && page.isStandardOutput() && workbook->isStandardOutput()) {
    streams.err << "px3 fleet report : la page et le classeur ne peuvent aller tous deux sur la "
                   "sortie standard\n";
    return kUnreadable;
  }
  fleet::FleetScreen screen(ScreenOf(streams));
  const auto fleet = fleet::LoadFleet(args.folder, screen);
  if (!fleet) return kUnreadable;
  // This test comes before the journal is chosen, so a fleet that needs its server does not get a
  // report from local records.
  if (fleet::NeedsItsServer(*fleet, args.journalServer, "report", screen)) return kUnreadable;
  // Every record: the backup reads before each programming bear no serial.
  std::optional<std::vector<journal::JournalRecord>> records;
  // The records come from one source: the folder's journal when no server is named, the shared one
  // otherwise.
  if (args.journalServer.empty()) {
    records = fleet::JournalRecords(fleet::JournalOf(args.folder, settings.backupDir), screen);
  } else {
    try {
      journal::PgJournalStore store(args.journalServer, journal::JournalAccess::kList);
      // The empty filter asks for records without narrowing them by serial, for the reason given
      // above.
      records = store.Find({});
    } catch (const journal::JournalError& e) {
      // The handler does not return: `records` is still empty, and the test after the branches
      // ends the command.
      streams.err << "px3 fleet report : journal partagé illisible : " << e.what() << "\n";
    }
  }
  if (!records) return kUnreadable;
  // Both outputs are rendered from this one `lot`, so the page and the workbook share the same
  // figures and generation time.
  const report::LotReport lot = report::BuildLotReport(
      report::LotOfFleet(*fleet), *records,
      {.generated = journal::IsoUtc(std::time(nullptr)),
       .version = PX3_VERSION,
       .floorSeconds = LinkExchangeFloor().ReadProgramVerifyMs() / 1000});
  // A workbook failure is remembered rather than returned, so the page is still written; either
  // failure gives kUnreadable.
  int status = kSuccess;
  if (workbook) {
    const report::Workbook book = report::LotReportWorkbook(lot);
    // A workbook that could not be built is not written, because ok() is tested first. The message
    // then takes its reason from the builder, or from the output if the write failed.
    if (!book.ok() || !workbook->Write(book.bytes)) {
      streams.err << "px3 fleet report : classeur non écrit : " << workbook->Name() << " : "
                  << (book.ok() ? workbook->problem() : book.problem) << "\n";
      status = kUnreadable;
    }
  }
  if (!page.Write(report::LotReportHtml(lot))) {
    streams.err << "px3 fleet report : rapport non écrit : " << page.Name() << " : "
                << page.problem() << "\n";
    status = kUnreadable;
  }
  return status;
}

int FleetPrepareCommand(const FleetPrepareArgs& args, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  switch (fleet::WriteNewFleet(args, screen)) {
    case fleet::NewFleet::kWritten:
      return kSuccess;
    // A refused row has its own exit code, apart from a fleet that could not be written.
    case fleet::NewFleet::kRowRefused:
      return kChecksFailed;
    case fleet::NewFleet::kNotWritten:
      break;
  }
  return kUnreadable;
}

int FleetStatusCommand(const std::filesystem::path& folder, const std::string& journalServer,
                       const Settings& settings, CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  switch (fleet::ShowFleetStatus(
      {.folder = folder, .journalServer = journalServer, .backupDir = settings.backupDir},
      screen)) {
    case fleet::StatusShown::kAllProgrammed:
      return kSuccess;
    // Not an error: the status was shown, and the code tells a script that some sets remain to be
    // programmed.
    case fleet::StatusShown::kNotAll:
      return kChecksFailed;
    case fleet::StatusShown::kUnreadable:
      break;
  }
  return kUnreadable;
}

int FleetProgramCommand(const std::filesystem::path& folder, const std::vector<std::string>& ports,
                        const std::string& journalServer, const Settings& settings,
                        CommandStreams streams) {
  fleet::FleetScreen screen(ScreenOf(streams));
  const fleet::ProgramEnd end =
      fleet::ProgramFleet({.folder = folder,
                           .ports = ports,
                           .journalServer = journalServer,
                           .backupDir = settings.backupDir,
                           .bench = settings.bench,
                           .simulated = {.faults = settings.simFaults, .ports = settings.simPorts}},
                          screen);
  // The signal is tested before the result, so an interrupted run ends through EndBySignal
  // whatever had been programmed by then.
  if (end.stopSignal != 0) return EndBySignal(end.stopSignal);
  switch (end.result) {
    case fleet::ProgramEnd::kAllProgrammed:
      return kSuccess;
    case fleet::ProgramEnd::kNotAll:
      return kChecksFailed;
    case fleet::ProgramEnd::kUnusable:
      break;
  }
  return kUnreadable;
}

}  // namespace px3::cli

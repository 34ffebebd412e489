// px3 fleet report DOSSIER [-o RAPPORT.html] [--xlsx CLASSEUR]: the lot
// report of a fleet, from its journal, as an HTML page and a workbook. The
// figures and their renderings are src/report's.
#include <ctime>
#include <optional>

#include "cli/commands/fleet_commands.h"
#include "cli/failure.h"
#include "cli/journal_place.h"
#include "cli/output_file.h"
#include "fleet/fleet_reading.h"
#include "fleet/queue_schema.h"
#include "journal/journal_time.h"
#include "journal/pg_journal.h"
#include "link/exchange_floor.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"
#include "report/report_html.h"
#include "report/report_workbook.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::cli {
namespace {

constexpr std::string_view kName = "fleet report";

}  // namespace

int RunFleetReport(const Invocation& call) {
  // Writes files, as the commands that write files do.
  return WithoutWaits([&] {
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
  std::optional<OutputFile> workbook;
  if (!args.workbook.empty()) workbook.emplace(args.workbook, streams.out);
  for (const OutputFile* output : {&page, workbook ? &*workbook : nullptr}) {
    if (output == nullptr || output->ok()) continue;
    Say(streams.err, {.command = kName,
                      .what = "sortie impossible à ouvrir",
                      .where = output->Name(),
                      .reason = output->problem()});
    return kUnreadable;
  }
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
  // Every record: the backup reads before each programming bear no serial.
  std::optional<std::vector<journal::JournalRecord>> records;
  if (args.journalServer.empty()) {
    records = fleet::JournalRecords(fleet::JournalOf(args.folder, settings.backupDir), screen);
  } else {
    try {
      journal::PgJournalStore store(args.journalServer, journal::JournalAccess::kList,
                                    fleet::QueueSchemaSteps());
      records = store.Find({});
    } catch (const journal::JournalError& e) {
      Say(streams.err, {.command = kName,
                        .what = "journal partagé illisible",
                        .reason = e.what(),
                        .oneLine = true});
    }
  }
  if (!records) return kUnreadable;
  const report::LotReport lot = report::BuildLotReport(
      report::LotOfFleet(*fleet), *records,
      {.generated = journal::IsoUtc(std::time(nullptr)),
       .version = PX3_VERSION,
       .floorSeconds = LinkExchangeFloor().ReadProgramVerifyMs() / 1000});
  int status = kSuccess;
  if (workbook) {
    const report::Workbook book = report::LotReportWorkbook(lot);
    if (!book.ok() || !workbook->Write(book.bytes)) {
      Say(streams.err, {.command = kName,
                        .what = "classeur non écrit",
                        .where = workbook->Name(),
                        .reason = book.ok() ? workbook->problem() : book.problem});
      status = kUnreadable;
    }
  }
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

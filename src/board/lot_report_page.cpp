/*
 * Makes the report page of one lot, from the shared journal's server or from local folders. Both
 * ways gather a lot and its journal records, then go through the same BuildLotReport, Context and
 * LotReportHtml. An id that is not found ends as a 404 notice, a journal that cannot be read as a
 * 503 one.
 */
#include "board/lot_report_page.h"

#include <ctime>

#include "board/board_page.h"
#include "board/local_source.h"
#include "board/server_source.h"
#include "fleet/fleet_folder.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "link/exchange_floor.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"
#include "report/report_html.h"

#ifndef PX3_VERSION
#define PX3_VERSION "0"
#endif

namespace px3::board {
namespace {

report::ReportContext Context() {
  return {.generated = journal::IsoUtc(std::time(nullptr)),
          .version = PX3_VERSION,
          .floorSeconds = LinkExchangeFloor().ReadProgramVerifyMs() / 1000};
}

LotPage Unknown() {
  return {.status = 404,
          .html = NoticePage("Lot inconnu", "Aucun lot de ce tableau ne porte cet identifiant.")};
}

// The reason goes through ShownReason, so that a refusal by the server appears without its
// details.
LotPage Unreadable(const std::string& reason) {
  return {.status = 503,
          .html = NoticePage("Rapport indisponible",
                             "journal partagé injoignable : " + ShownReason(reason) +
                                 " ; réessayez dans un moment.")};
}

}  // namespace

LotPage ServerLotReport(const std::string& conninfo, const std::string& id) {
  try {
    journal::ServerConnection server =
        journal::ConnectToServer(conninfo, journal::JournalAccess::kList);
    journal::PgConnection& db = *server.db;
    // to_regclass gives NULL for a missing table where a plain query would fail, so a server
    // without px3_fleets answers "unknown lot" and not "unavailable". "t" is PostgreSQL's text for
    // true.
    if (db.Execute("SELECT to_regclass('px3_fleets') IS NOT NULL").Text(0, 0) != "t")
      return Unknown();
    // The id travels as a parameter, never as part of the SQL text. The registration time is
    // formatted in UTC, as in "2026-01-05T10:42:05Z", because it serves below as the lower bound
    // of the journal search.
    const journal::PgResult found = db.Execute(
        "SELECT name, template_sha256, plan_sha256, to_char(registered AT TIME ZONE 'UTC', "
        "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM px3_fleets WHERE fleet = $1",
        {id});
    if (found.rows() == 0) return Unknown();
    report::Lot lot{.id = id,
                    .folder = found.Text(0, 0),
                    .templateSha256 = found.Text(0, 1),
                    .planSha256 = found.Text(0, 2)};
    const journal::PgResult sets = db.Execute(
        "SELECT serial, file, sha256 FROM px3_fleet_sets WHERE fleet = $1 ORDER BY position",
        {id});
    for (int i = 0; i < sets.rows(); ++i)
      lot.sets.push_back(
          {.serial = sets.Text(i, 0), .file = sets.Text(i, 1), .sha256 = sets.Text(i, 2)});
    // Every record since the lot was put on the server: the backup reads
    // before each programming bear no serial.
    journal::PgJournalStore store(conninfo, journal::JournalAccess::kList);
    const std::vector<journal::JournalRecord> records = store.Find({.since = found.Text(0, 3)});
    return {.html = report::LotReportHtml(report::BuildLotReport(std::move(lot), records, Context()))};
  } catch (const journal::JournalError& error) {
    return Unreadable(error.reason());
  } catch (const journal::PgError& error) {
    return Unreadable(journal::ServerFailureText(error.what()));
  } catch (const std::exception&) {
    return Unreadable("réponse inattendue du serveur");
  }
}

LotPage LocalLotReport(const std::vector<std::filesystem::path>& folders,
                       const std::string& backupDir, const std::string& id) {
  for (const std::filesystem::path& folder : folders) {
    const fleet::FleetReading read = fleet::ReadFleet(folder);
    // A folder that cannot be read is passed over like one with another id, so the search goes on.
    // The first folder with the id decides the answer, even when its journal then turns out to be
    // unreadable.
    if (!read.fleet || read.fleet->Id() != id) continue;
    const FolderRecords journal = ReadFolderRecords(folder, backupDir);
    if (!journal.problem.empty())
      return {.status = 503, .html = NoticePage("Rapport indisponible", journal.problem)};
    return {.html = report::LotReportHtml(report::BuildLotReport(report::LotOfFleet(*read.fleet),
                                                                 journal.records, Context()))};
  }
  return Unknown();
}

}  // namespace px3::board

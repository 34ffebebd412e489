/*
 * Fills a BoardState from the shared PostgreSQL journal, in one read-only transaction.
 * ReadBoardState asks the server for its time and the schema's version, then runs only the readers
 * whose tables that version has. ReadLots and ReadFailures both use OfTheLot to decide which
 * records belong to a lot, so their figures rest on the same rule. The readers take columns by
 * position: a change in a SELECT list must be made in the indexes below it too.
 */
#include "board/board_reading.h"

#include <map>

#include "fleet/live_state.h"
#include "journal/journal_record.h"
#include "journal/journal_time.h"
#include "journal/pg_connection.h"

namespace px3::board {
namespace {

using journal::PgConnection;
using journal::PgResult;

// The fleets came with the schema's third version, the live state with
// its fourth.
constexpr int kFleetsVersion = 3;
constexpr int kLiveVersion = 4;

// A journal time written by a bench, as seconds; 0 for a text that is not
// one (records come from other machines).
Seconds TimeOf(const std::string& iso) { return journal::ParseIsoUtc(iso).value_or(0); }

// A null becomes 0, which stands for "not happened" in the state: a run still going has ended at
// 0. The queries cast to bigint, so that the text is a whole number std::stoll can read.
Seconds EpochOf(const PgResult& rows, int row, int column) {
  return rows.IsNull(row, column) ? 0 : std::stoll(rows.Text(row, column));
}

int IntOf(const PgResult& rows, int row, int column) {
  return rows.IsNull(row, column) ? 0 : std::stoi(rows.Text(row, column));
}

// The registration of the fleet as a journal time, for comparing with the
// records' start: the records of its sets made before it are another
// lot's.
constexpr std::string_view kRegistered =
    "to_char(f.registered AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";
// A record of the set `s` of the fleet `f`: its serial, one of the fleet's
// files, started (a journal time) since the fleet was registered.
std::string OfTheLot(std::string_view r, bool recordsKnowTheirLot) {
  // The alias r must name px3_records in a query that also has s and f. A record without a lot
  // passes the first test, one that names another lot does not. The file is compared without its
  // folders or case: "lots/A12.BIN" matches "a12.bin". The LIKE lets through only times of one
  // fixed width, where comparing texts is comparing times: T08:30:00Z sorts before T09:05:00Z.
  const std::string p(r);
  return (recordsKnowTheirLot ? "coalesce(" + p + ".lot, s.fleet) = s.fleet AND " : std::string()) +
         p + ".serial = s.serial AND lower(regexp_replace(coalesce(" + p +
         ".file, ''), '^.*/', '')) = lower(s.file) AND " + p +
         ".started LIKE '____-__-__T__:__:__Z' AND " + p + ".started >= " +
         std::string(kRegistered);
}

// What the journal's records hold besides their first columns: since a
// later px3, the bench and the lot that wrote them.
struct RecordColumns {
  bool benchAndLot = false;

  std::string Bench() const {
    return benchAndLot ? "coalesce(x.bench, x.host, '')" : "coalesce(x.host, '')";
  }
};

// Both columns must be there: a count of 1 is treated as neither. It is asked first because a
// query that names a missing column fails, and PostgreSQL then refuses the rest of the
// transaction.
RecordColumns ColumnsOf(PgConnection& db) {
  const PgResult found = db.Execute(
      "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
      "AND table_name = 'px3_records' AND column_name IN ('bench', 'lot')");
  return {.benchAndLot = found.Text(0, 0) == "2"};
}

// The lateral subquery folds the records of a set into one row, so count(*) counts sets however
// often each was tried. A set programmed at its second try counts in tried and in programmed but
// not in firstPass. A fleet without sets has nothing to join and is not listed.
void ReadLots(PgConnection& db, const RecordColumns& columns, BoardState& state) {
  const PgResult rows = db.Execute(
      "SELECT f.fleet, f.name, count(*), count(*) FILTER (WHERE s.state = 'programmed'), "
      "count(*) FILTER (WHERE s.state = 'retry'), count(*) FILTER (WHERE s.state = 'claimed'), "
      "count(*) FILTER (WHERE r.tries > 0), "
      "count(*) FILTER (WHERE s.state = 'programmed' AND r.tries = 1), min(r.first), "
      "max(r.last) FROM px3_fleets f JOIN px3_fleet_sets s ON s.fleet = f.fleet "
      "LEFT JOIN LATERAL (SELECT count(*) FILTER (WHERE x.operation = 'program') AS tries, "
      "min(x.started) FILTER (WHERE x.operation = 'program') AS first, max(x.ended) AS last "
      "FROM px3_records x WHERE x.operation IN ('program', 'verify') AND " +
      OfTheLot("x", columns.benchAndLot) + ") r ON true GROUP BY f.fleet, f.name, f.registered "
      "ORDER BY f.registered DESC, f.fleet");
  for (int i = 0; i < rows.rows(); ++i) {
    LotView lot{.id = rows.Text(i, 0),
                .name = rows.Text(i, 1),
                .sets = IntOf(rows, i, 2),
                .programmed = IntOf(rows, i, 3),
                .retry = IntOf(rows, i, 4),
                .inProgress = IntOf(rows, i, 5),
                .tried = IntOf(rows, i, 6),
                .firstPass = IntOf(rows, i, 7),
                .first = TimeOf(rows.Text(i, 8)),
                .last = TimeOf(rows.Text(i, 9))};
    // Claimed sets stay in the remaining ones: with 10 sets, 6 programmed, 1 to retry and 2
    // claimed, 3 remain, the 2 among them.
    lot.remaining = lot.sets - lot.programmed - lot.retry;
    state.lots.push_back(std::move(lot));
  }
}

// The runs still going, and those ended in the last twelve hours.
constexpr std::string_view kRunsShown =
    "(r.ended IS NULL OR r.ended > now() - interval '12 hours')";

// A run is silent once its heartbeat is older than three of its own intervals: at 10 seconds each,
// after 30. Inside a transaction now() does not move, so both queries here select runs by the same
// instant.
void ReadRuns(PgConnection& db, BoardState& state) {
  const PgResult runs = db.Execute(
      "SELECT r.holder, r.bench, r.lot, coalesce(f.name, ''), "
      "extract(epoch FROM r.started)::bigint, extract(epoch FROM r.heartbeat)::bigint, "
      "extract(epoch FROM r.ended)::bigint, r.ended IS NULL AND r.heartbeat < now() - 3 * "
      "r.heartbeat_seconds * interval '1 second' FROM px3_board_runs r "
      "LEFT JOIN px3_fleets f ON f.fleet = r.lot WHERE " +
      std::string(kRunsShown) + " ORDER BY r.bench, r.started, r.holder LIMIT 200");
  // Holds indexes, not pointers: state.runs may move its elements as it grows.
  std::map<std::string, std::size_t> byHolder;
  for (int i = 0; i < runs.rows(); ++i) {
    byHolder[runs.Text(i, 0)] = state.runs.size();
    state.runs.push_back({.bench = runs.Text(i, 1),
                          .lot = runs.Text(i, 2),
                          .lotName = runs.Text(i, 3),
                          .started = EpochOf(runs, i, 4),
                          .heartbeat = EpochOf(runs, i, 5),
                          .ended = EpochOf(runs, i, 6),
                          .silent = runs.Text(i, 7) == "t"});
  }
  const PgResult ports = db.Execute(
      "SELECT p.holder, p.port, p.stage, p.serial, p.percent, p.said, "
      "extract(epoch FROM p.updated)::bigint FROM px3_board_ports p JOIN px3_board_runs r "
      "ON r.holder = p.holder WHERE " +
      std::string(kRunsShown) + " ORDER BY p.holder, p.position LIMIT 2000");
  for (int i = 0; i < ports.rows(); ++i) {
    const auto run = byHolder.find(ports.Text(i, 0));
    // The runs stop at 200 but the ports' query does not know which were cut, so a port may come
    // without its run.
    if (run == byHolder.end()) continue;
    // A stage code this program does not know is shown as waiting, and a null percentage becomes
    // -1, which PortRows leaves blank.
    state.runs[run->second].ports.push_back(
        {.name = ports.Text(i, 1),
         .stage = fleet::StageFromCode(ports.Text(i, 2)).value_or(fleet::PortStage::kWaiting),
         .serial = ports.Text(i, 3),
         .percent = ports.IsNull(i, 4) ? -1 : IntOf(ports, i, 4),
         .last = ports.Text(i, 5),
         .updated = EpochOf(ports, i, 6)});
  }
}

// An unknown code is shown as it is written, so the failure still says something.
std::string OperationWord(const std::string& code) {
  const auto operation = journal::OperationFromCode(code);
  return operation ? std::string(journal::OperationText(*operation)) : code;
}

std::string Reason(const std::string& outcome, const std::string& reason) {
  return journal::OutcomeWithReason(
      {.outcome = journal::OutcomeFromCode(outcome), .reason = reason});
}

// Programmings and verifications of the lots' sets that did not succeed.
constexpr std::string_view kFailed =
    "x.operation IN ('program', 'verify') AND coalesce(x.outcome, '') NOT IN ('', 'succeeded')";

// Both queries share the same FROM and conditions, so the counts cover the very failures that are
// listed. A record with a null or empty outcome is not a failure. The uid settles the order of
// records started in the same second, which keeps the list steady from one read to the next.
void ReadFailures(PgConnection& db, const RecordColumns& columns, BoardState& state) {
  const std::string from =
      " FROM px3_records x JOIN px3_fleet_sets s ON s.serial = x.serial JOIN px3_fleets f ON "
      "f.fleet = s.fleet WHERE " +
      std::string(kFailed) + " AND " + OfTheLot("x", columns.benchAndLot);
  const PgResult last = db.Execute(
      "SELECT x.started, f.fleet, f.name, x.serial, " + columns.Bench() + ", "
      "coalesce(x.device, ''), x.operation, x.outcome, coalesce(x.reason, '')" +
      from + " ORDER BY x.started DESC, x.uid LIMIT " + std::to_string(kFailuresShown));
  for (int i = 0; i < last.rows(); ++i)
    state.failures.push_back({.when = TimeOf(last.Text(i, 0)),
                              .lot = last.Text(i, 1),
                              .lotName = last.Text(i, 2),
                              .serial = last.Text(i, 3),
                              .bench = last.Text(i, 4),
                              .port = last.Text(i, 5),
                              .operation = OperationWord(last.Text(i, 6)),
                              .reason = Reason(last.Text(i, 7), last.Text(i, 8))});
  const PgResult counts = db.Execute(
      "SELECT f.fleet, " + columns.Bench() + ", coalesce(x.device, ''), x.outcome, "
      "coalesce(x.reason, ''), count(*)" +
      from + " GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5 LIMIT 5000");
  for (int i = 0; i < counts.rows(); ++i)
    state.failed.push_back({.lot = counts.Text(i, 0),
                            .bench = counts.Text(i, 1),
                            .port = counts.Text(i, 2),
                            .reason = Reason(counts.Text(i, 3), counts.Text(i, 4)),
                            .count = std::stoll(counts.Text(i, 5))});
}

// Counts sets by their present state, not records, so a set programmed twice counts once. A
// missing bench or port becomes an empty text and forms a group of its own.
void ReadProgrammed(PgConnection& db, BoardState& state) {
  const PgResult rows = db.Execute(
      "SELECT fleet, coalesce(bench, ''), coalesce(port, ''), count(*) FROM px3_fleet_sets "
      "WHERE state = 'programmed' GROUP BY 1, 2, 3 ORDER BY 1, 2, 3 LIMIT 5000");
  for (int i = 0; i < rows.rows(); ++i)
    state.programmed.push_back({.lot = rows.Text(i, 0),
                                .bench = rows.Text(i, 1),
                                .port = rows.Text(i, 2),
                                .count = std::stoll(rows.Text(i, 3))});
}

}  // namespace

BoardState ReadBoardState(PgConnection& db) {
  BoardState state;
  // One view of the server for the whole page, and nothing written.
  journal::PgTransaction transaction(db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  // to_regclass gives null for a table that does not exist, where a plain SELECT on it would fail
  // and spoil the transaction.
  const PgResult facts = db.Execute(
      "SELECT extract(epoch FROM now())::bigint, to_regclass('px3_schema') IS NOT NULL");
  state.now = std::stoll(facts.Text(0, 0));
  // The version may grow while the board runs: a bench brings the schema up.
  int schemaVersion = 0;
  // Without the table, or with no row in it, the version stays 0 and no reader runs: the lists
  // come back empty instead of an error.
  if (facts.Text(0, 1) == "t") {
    const PgResult version = db.Execute("SELECT max(version) FROM px3_schema");
    schemaVersion = IntOf(version, 0, 0);
  }
  if (schemaVersion >= kFleetsVersion) {
    const RecordColumns columns = ColumnsOf(db);
    ReadLots(db, columns, state);
    ReadFailures(db, columns, state);
    ReadProgrammed(db, state);
  }
  // A schema at version 3 thus gives its lots and failures, but no runs.
  if (schemaVersion >= kLiveVersion) ReadRuns(db, state);
  transaction.Commit();
  return state;
}

}  // namespace px3::board

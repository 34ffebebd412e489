/*
 * Builds the board's state from fleet folders and their journals, reading all of it again at each
 * call. Read goes through the folders and hands each fleet it could read to AddLocalLot, which
 * appends that lot's failures, unit counts, port lines and figures to the one BoardState they
 * share. Only once the last folder is in are the counts summed and the failures sorted and cut.
 * AddPorts relies on the records coming newest first, an order that the filtering before it keeps.
 */
#include "board/local_source.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <system_error>

#include "fleet/fleet_reading.h"
#include "journal/journal_time.h"
#include "journal/sqlite_journal.h"
#include "report/lot_of_fleet.h"
#include "report/lot_report.h"

namespace px3::board {
namespace {

using journal::JournalRecord;
using journal::Operation;
using journal::Outcome;

// A text that does not parse becomes 0, which loses a std::max against a real time: in AddPorts, a
// record without a readable end time keeps its start as the time of its update.
Seconds TimeOf(const std::string& iso) { return journal::ParseIsoUtc(iso).value_or(0); }

// A record of one of the fleet's sets, of its own file.
const fleet::FleetSet* SetOf(const fleet::Fleet& fleet, const JournalRecord& record) {
  // The serial alone is not enough: the record's file must have the same name key as the set's, so
  // a record that bears a known serial but another file stays out of the port lines.
  const fleet::FleetSet* set = fleet.Find(record.serial);
  if (set == nullptr || journal::FileNameKey(record.file) != journal::FileNameKey(set->file))
    return nullptr;
  return set;
}

// An operation left open less than this long ago is taken as under way.
constexpr Seconds kUnderWay = 3600;

fleet::PortStage StageOf(const JournalRecord& record, Seconds now) {
  // Only an unfinished record can show a port at work, and only up to the limit: opened 3600
  // seconds ago it still counts, at 3601 the port is waiting. A start that cannot be parsed is 0,
  // hence far too old.
  if (record.outcome != Outcome::kUnfinished || now - TimeOf(record.started) > kUnderWay)
    return fleet::PortStage::kWaiting;
  switch (record.operation) {
    case Operation::kRead:
      return fleet::PortStage::kReading;
    case Operation::kProgram:
    case Operation::kFactory:
      return fleet::PortStage::kProgramming;
    case Operation::kVerify:
      return fleet::PortStage::kVerifying;
  }
  return fleet::PortStage::kWaiting;
}

void AddPorts(const std::vector<const JournalRecord*>& ofTheLot, const std::string& lot,
              const std::string& name, BoardState& state) {
  // Each port's newest record (the records come newest first).
  std::map<std::pair<std::string, std::string>, const JournalRecord*> newest;
  // try_emplace leaves an existing key alone, so the first record met for a bench and port wins.
  // With records of 10:42 and then 10:05 on the same port, the one of 10:42 stays; another order
  // of records would show stale lines.
  for (const JournalRecord* record : ofTheLot)
    newest.try_emplace({report::BenchOf(*record), record->device}, record);
  for (const auto& [where, record] : newest) {
    // A run is one bench working on one lot: ports of the same bench and lot join the same run,
    // while the same bench on another lot gets a run of its own.
    auto run = std::find_if(state.runs.begin(), state.runs.end(), [&](const RunView& r) {
      return r.bench == where.first && r.lot == lot;
    });
    if (run == state.runs.end()) {
      state.runs.push_back({.bench = where.first, .lot = lot, .lotName = name});
      // push_back may move the vector's elements and invalidate the iterator, so it is taken again
      // from the end.
      run = state.runs.end() - 1;
    }
    const fleet::PortStage stage = StageOf(*record, state.now);
    // The run's start is the latest start among the newest records of its ports, not the earliest.
    run->started = std::max(run->started, TimeOf(record->started));
    run->ports.push_back(
        {.name = where.second,
         .stage = stage,
         .serial = record->serial,
         .last = stage == fleet::PortStage::kWaiting
                     ? std::string(journal::OperationText(record->operation)) + " " +
                           journal::OutcomeWithReason(*record)
                     : std::string(),
         .updated = std::max(TimeOf(record->started), TimeOf(record->ended))});
  }
}

}  // namespace

void AddLocalLot(const fleet::Fleet& fleet, const std::vector<JournalRecord>& records,
                 BoardState& state) {
  // The figures of the lot's report, as px3 fleet report gives them.
  const report::LotReport lot =
      report::BuildLotReport(report::LotOfFleet(fleet), records, {});
  const report::Summary& summary = lot.summary;
  LotView view{.id = lot.lot.id,
               .name = fleet.folder.filename().string(),
               .sets = summary.sets,
               .programmed = summary.programmed,
               .retry = summary.retry,
               .remaining = summary.remaining,
               .tried = summary.tried,
               .firstPass = summary.firstPass,
               .first = TimeOf(lot.first),
               .last = TimeOf(lot.last)};
  // A path that ends with a separator has an empty filename(): "lots/A12/" gives "", and its
  // parent path "lots/A12" then gives "A12".
  if (view.name.empty()) view.name = fleet.folder.parent_path().filename().string();
  for (const report::Attempt& attempt : lot.attempts) {
    // Each failed attempt goes into two lists: one entry with its time and serial for display, and
    // one unit count that Read later sums by label.
    if (attempt.succeeded) continue;
    const std::string operation = attempt.verified ? "vérification" : "programmation";
    state.failures.push_back({.when = TimeOf(attempt.started),
                              .lot = view.id,
                              .lotName = view.name,
                              .serial = attempt.serial,
                              .bench = attempt.bench,
                              .port = attempt.port,
                              .operation = operation,
                              .reason = attempt.failure});
    state.failed.push_back({.lot = view.id,
                            .bench = attempt.bench,
                            .port = attempt.port,
                            .reason = attempt.failure,
                            .count = 1});
  }
  // Successes are counted from the rows in the programmed state, not from the attempts, and carry
  // no reason.
  for (const report::SetRow& row : lot.rows)
    if (row.state == fleet::SetState::kProgrammed)
      state.programmed.push_back({.lot = view.id, .bench = row.bench, .port = row.port, .count = 1});
  std::vector<const JournalRecord*> ofTheLot;
  // The pointers refer to the caller's vector, which must stay unchanged until AddPorts returns.
  for (const JournalRecord& record : records)
    if (SetOf(fleet, record) != nullptr) ofTheLot.push_back(&record);
  AddPorts(ofTheLot, view.id, view.name, state);
  // The view is moved last because its id and name are still read by the steps above.
  state.lots.push_back(std::move(view));
}

FolderRecords ReadFolderRecords(const std::filesystem::path& folder, const std::string& backupDir) {
  const std::filesystem::path journal = fleet::JournalOf(folder, backupDir);
  std::error_code error;
  if (!std::filesystem::exists(journal, error)) return {};
  // A JournalError, from opening or from the query, becomes a text, so an unreadable journal costs
  // its folder a note and not the whole refresh.
  try {
    return {.records = journal::SqliteJournalStore(journal, journal::JournalAccess::kList).Find({})};
  } catch (const journal::JournalError& e) {
    return {.problem = std::string("journal illisible : ") + e.what()};
  }
}

LocalSource::LocalSource(std::vector<std::filesystem::path> folders, std::string backupDir)
    : folders_(std::move(folders)), backupDir_(std::move(backupDir)) {}

BoardState LocalSource::Read() {
  // The time is taken once, so that the age of open operations is measured from the same instant
  // in all folders.
  BoardState state{.now = static_cast<Seconds>(std::time(nullptr)), .live = false};
  for (const std::filesystem::path& folder : folders_) {
    fleet::FleetReading read = fleet::ReadFleet(folder);
    if (!read.fleet) {
      // A folder whose fleet cannot be read leaves a note and no lot; the others are still read.
      state.notes.push_back(read.problem);
      continue;
    }
    const FolderRecords journal = ReadFolderRecords(folder, backupDir_);
    // Unlike an unreadable fleet, an unreadable journal does not skip the folder: its lot is added
    // with no records.
    if (!journal.problem.empty()) state.notes.push_back(journal.problem);
    AddLocalLot(*read.fleet, journal.records, state);
  }
  // The counts of the metrics, summed by their labels.
  const auto summed = [](std::vector<Count> counts) {
    // Counts with the same four labels merge into one: three entries of 1 for the same lot, bench,
    // port and reason come out as a single 3. The map also gives the result a stable order, by
    // label.
    std::map<std::tuple<std::string, std::string, std::string, std::string>, long long> sums;
    for (const Count& count : counts) sums[{count.lot, count.bench, count.port, count.reason}] += count.count;
    std::vector<Count> out;
    for (const auto& [key, sum] : sums)
      out.push_back({.lot = std::get<0>(key),
                     .bench = std::get<1>(key),
                     .port = std::get<2>(key),
                     .reason = std::get<3>(key),
                     .count = sum});
    return out;
  };
  state.programmed = summed(std::move(state.programmed));
  state.failed = summed(std::move(state.failed));
  // Sorting comes before the cut, so that the oldest failures are the ones dropped, whichever
  // folder they come from.
  std::sort(state.failures.begin(), state.failures.end(),
            [](const FailureView& a, const FailureView& b) { return a.when > b.when; });
  // Without this test, resize would pad a shorter list with blank failures.
  if (state.failures.size() > static_cast<std::size_t>(kFailuresShown))
    state.failures.resize(kFailuresShown);
  return state;
}

}  // namespace px3::board

#include "report/lot_report.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "fleet/fleet_folder.h"
#include "journal/journal_time.h"

namespace px3::report {
namespace {

using journal::JournalRecord;
using journal::Operation;
using journal::Outcome;

bool Ended(const JournalRecord& record) { return !record.ended.empty(); }

// Not ended, and its holder still at work (older records, which name no
// holder, when they are the set's last): going on now.
bool GoingOn(const JournalRecord& record, bool lastRecord) {
  if (record.outcome == Outcome::kRunning) return true;
  return !Ended(record) && record.holder.empty() && lastRecord;
}

// A programming or verification of the set's own file: its name, and its
// hash when the record has one.
bool OfItsFile(const JournalRecord& record, const LotSet& set) {
  return record.serial == set.serial &&
         std::filesystem::path(record.file).filename() == set.file &&
         (record.sha256.empty() || record.sha256 == set.sha256);
}

std::optional<double> SecondsBetween(const std::string& from, const std::string& to) {
  const auto start = journal::ParseIsoUtc(from);
  const auto end = journal::ParseIsoUtc(to);
  if (!start || !end || *end < *start) return std::nullopt;
  return static_cast<double>(*end - *start);
}

// The records oldest first. Their times count whole seconds, so records of
// one second (a set read, programmed and verified in a second on a
// simulated line sped up) keep the journal's order, turned round: it lists
// them newest first.
std::vector<const JournalRecord*> Oldest(const std::vector<JournalRecord>& records) {
  std::vector<const JournalRecord*> sorted;
  sorted.reserve(records.size());
  for (auto record = records.rbegin(); record != records.rend(); ++record) sorted.push_back(&*record);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
    return a->started < b->started;
  });
  return sorted;
}

// The complete reads with a copy of each port of each bench, oldest first:
// the backups a fleet made of its sets before programming them.
using ReadsByPort = std::map<std::pair<std::string, std::string>, std::vector<const JournalRecord*>>;

ReadsByPort BackupReads(const std::vector<const JournalRecord*>& oldest) {
  ReadsByPort reads;
  for (const JournalRecord* record : oldest)
    if (record->operation == Operation::kRead && record->outcome == Outcome::kSucceeded &&
        !record->copy.empty())
      reads[{BenchOf(*record), record->device}].push_back(record);
  return reads;
}

// The backup read before a programming: the last one of its port started
// before it.
const JournalRecord* BackupRead(const ReadsByPort& reads, const JournalRecord& programming) {
  const auto port = reads.find({BenchOf(programming), programming.device});
  if (port == reads.end()) return nullptr;
  const std::vector<const JournalRecord*>& list = port->second;
  const auto after = std::upper_bound(
      list.begin(), list.end(), programming.started,
      [](const std::string& started, const JournalRecord* read) { return started < read->started; });
  return after == list.begin() ? nullptr : *(after - 1);
}

// The tries of one set, oldest first, from its own records (oldest
// first); a programming still going on (or ended without its verification
// yet) is no try yet, one whose holder is gone a failed try.
std::vector<Attempt> AttemptsOf(const LotSet& set, const std::vector<const JournalRecord*>& own,
                                const ReadsByPort& reads) {
  std::vector<Attempt> attempts;
  bool open = false;  // the last attempt awaits its verification
  const auto close = [&](std::string failure) {
    Attempt& attempt = attempts.back();
    attempt.failure = std::move(failure);
    open = false;
  };
  for (std::size_t i = 0; i < own.size(); ++i) {
    const JournalRecord& record = *own[i];
    const bool lastRecord = i + 1 == own.size();
    if (record.operation == Operation::kProgram) {
      if (open) close("programmé sans vérification");
      if (GoingOn(record, lastRecord)) break;
      Attempt attempt{.serial = set.serial,
                      .started = record.started,
                      .ended = record.ended,
                      .bench = BenchOf(record),
                      .port = record.device,
                      .backup = record.copy};
      if (const JournalRecord* read = BackupRead(reads, record)) {
        attempt.started = read->started;
        if (attempt.backup.empty()) attempt.backup = read->copy;
      }
      attempts.push_back(std::move(attempt));
      if (record.outcome == Outcome::kSucceeded) {
        open = true;
      } else {
        close(journal::OutcomeWithReason(record));
      }
    } else if (record.operation == Operation::kVerify && open &&
               record.device == attempts.back().port &&
               BenchOf(record) == attempts.back().bench) {
      if (GoingOn(record, lastRecord)) {
        attempts.pop_back();  // verifying now
        break;
      }
      Attempt& attempt = attempts.back();
      attempt.verified = true;
      attempt.verification = journal::OutcomeWithReason(record);
      attempt.ended = record.ended;
      if (record.outcome == Outcome::kSucceeded) {
        attempt.succeeded = true;
        attempt.seconds = SecondsBetween(attempt.started, attempt.ended);
        open = false;
      } else {
        close(journal::OutcomeWithReason(record));
      }
    }
  }
  // A programming whose verification has not started yet is still going on.
  if (open) attempts.pop_back();
  return attempts;
}

// Where the set stands, as `fleet status` says it, from its serial's
// programmings and verifications (oldest first).
fleet::SetStatus StatusOf(const LotSet& set, const std::vector<const JournalRecord*>& records) {
  fleet::Fleet alone;
  alone.sets.push_back({.serial = set.serial, .file = set.file, .sha256 = set.sha256});
  std::vector<JournalRecord> newest;
  for (auto it = records.rbegin(); it != records.rend(); ++it) newest.push_back(**it);
  return fleet::FleetStatus(alone, newest).front();
}

std::string VerificationText(const Attempt& attempt) {
  if (attempt.succeeded) return "réussie";
  if (!attempt.verified) return "non faite";
  return attempt.verification;
}

}  // namespace

std::string BenchOf(const JournalRecord& record) {
  // Records of a px3 older than the bench column name only their host.
  return record.bench.empty() ? record.host : record.bench;
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<double> PortRow::yield() const {
  if (tries == 0) return std::nullopt;
  return static_cast<double>(programmed) / tries;
}

std::optional<double> Summary::firstPassYield() const {
  if (tried == 0) return std::nullopt;
  return static_cast<double>(firstPass) / tried;
}

LotReport BuildLotReport(Lot lot, const std::vector<JournalRecord>& records,
                         ReportContext context) {
  LotReport report;
  report.lot = std::move(lot);
  report.context = std::move(context);
  const std::vector<const JournalRecord*> oldest = Oldest(records);

  // Each set's programmings and verifications, oldest first.
  std::map<std::string, std::vector<const JournalRecord*>> bySerial;
  for (const JournalRecord* record : oldest)
    if (record->operation == Operation::kProgram || record->operation == Operation::kVerify)
      bySerial[record->serial].push_back(record);
  const ReadsByPort reads = BackupReads(oldest);

  std::map<std::string, int> reasons;
  for (std::size_t s = 0; s < report.lot.sets.size(); ++s) {
    const LotSet& set = report.lot.sets[s];
    std::vector<const JournalRecord*> own;
    if (const auto found = bySerial.find(set.serial); found != bySerial.end())
      for (const JournalRecord* record : found->second)
        if (OfItsFile(*record, set)) own.push_back(record);
    const std::vector<Attempt> attempts = AttemptsOf(set, own, reads);
    const fleet::SetStatus status = StatusOf(set, bySerial[set.serial]);

    SetRow row{.set = set, .state = status.state, .tries = static_cast<int>(attempts.size())};
    if (row.state == fleet::SetState::kProgrammed) row.programmedAt = status.when;
    if (!attempts.empty()) {
      const Attempt& last = attempts.back();
      row.bench = last.bench;
      row.port = last.port;
      row.backup = last.backup;
      row.verification = VerificationText(last);
      row.firstPass = attempts.front().succeeded;
      for (const Attempt& attempt : attempts)
        if (attempt.succeeded) row.seconds = attempt.seconds;
    } else if (!own.empty() && !GoingOn(*own.back(), true)) {
      // Recognised as holding its file without a programming of this lot.
      row.bench = BenchOf(*own.back());
      row.port = own.back()->device;
      row.verification = own.back()->outcome == Outcome::kSucceeded
                             ? "réussie"
                             : journal::OutcomeWithReason(*own.back());
    }

    Summary& summary = report.summary;
    ++summary.sets;
    switch (row.state) {
      case fleet::SetState::kProgrammed:
        ++summary.programmed;
        break;
      case fleet::SetState::kRetry:
        ++summary.retry;
        break;
      default:
        ++summary.remaining;
        break;
    }
    if (!attempts.empty()) {
      ++summary.tried;
      summary.retries += row.tries - 1;
      if (row.firstPass) ++summary.firstPass;
    }
    for (const Attempt& attempt : attempts) {
      if (attempt.succeeded) continue;
      ++summary.failures;
      ++reasons[attempt.failure];
    }
    report.attempts.insert(report.attempts.end(), attempts.begin(), attempts.end());
    report.rows.push_back(std::move(row));
  }

  for (const auto& [reason, count] : reasons) report.summary.reasons.push_back({reason, count});
  std::stable_sort(report.summary.reasons.begin(), report.summary.reasons.end(),
                   [](const ReasonCount& a, const ReasonCount& b) { return a.count > b.count; });

  std::stable_sort(report.attempts.begin(), report.attempts.end(),
                   [](const Attempt& a, const Attempt& b) { return a.started < b.started; });
  std::map<std::pair<std::string, std::string>, std::pair<PortRow, std::vector<double>>> ports;
  for (const Attempt& attempt : report.attempts) {
    if (report.first.empty() || attempt.started < report.first) report.first = attempt.started;
    if (attempt.ended > report.last) report.last = attempt.ended;
    auto& [port, seconds] = ports[{attempt.bench, attempt.port}];
    port.bench = attempt.bench;
    port.port = attempt.port;
    ++port.tries;
    if (attempt.succeeded) {
      ++port.programmed;
      if (attempt.seconds) seconds.push_back(*attempt.seconds);
    }
  }
  for (auto& [key, entry] : ports) {
    entry.first.medianSeconds = Median(entry.second);
    report.places.push_back(key.first.empty() ? key.second : key.first + " " + key.second);
    report.ports.push_back(std::move(entry.first));
  }
  return report;
}

}  // namespace px3::report

#pragma once
// The lot report: what a fleet delivered to its customer, set by set, with
// its yield and its throughput, as plain data computed from the journal's
// records and the fleet's folder. The HTML page and the workbook are
// renderings of it (report_html.h, report_workbook.h); nothing here reads a
// file or the clock.
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_status.h"
#include "journal/journal_record.h"

namespace px3::report {

// A set as the fleet's folder describes it.
struct LotSet {
  std::string serial = {};
  std::string file = {};    // its name in the folder
  std::string sha256 = {};  // of that file
  std::vector<std::string> values = {};  // of the lot's columns, as `px3 get` prints them
};

// The lot as its folder describes it.
struct Lot {
  std::string id = {};  // the fleet's id, the same in every copy of its folder
  std::string folder = {};
  std::string templateFile = {};
  std::string templateSha256 = {};
  std::string planFile = {};
  std::string planSha256 = {};
  std::vector<std::string> columns = {};  // field keys, the plan's columns
  std::vector<LotSet> sets = {};          // in the table's order
};

// One programming of a set of the lot, with the read that kept its backup
// before it and the verification that followed it.
struct Attempt {
  std::string serial = {};
  std::string started = {};  // the backup read's start, or the programming's (UTC, ISO 8601)
  std::string ended = {};    // the verification's end, or the programming's when it failed
  std::string bench = {};
  std::string port = {};
  std::string backup = {};        // the copy of what the set held before
  bool succeeded = false;         // programmed, then verified holding its file
  bool verified = false;          // a verification followed the programming
  std::string verification = {};  // its outcome with its reason
  std::string failure = {};       // why it failed: the outcome of the failing record
  // Backup read, programming and verification, when all three were seen.
  std::optional<double> seconds = {};
};

struct SetRow {
  LotSet set = {};
  fleet::SetState state = fleet::SetState::kRemaining;
  std::string programmedAt = {};  // the verification's end (UTC, ISO 8601), once programmed
  std::string bench = {};         // where its last programming (or verification) was
  std::string port = {};
  std::string verification = {};  // "réussie", "différente", "non faite", "échec : ..."
  int tries = 0;                  // programmings of its file
  std::string backup = {};        // the backup taken before its last programming
  std::optional<double> seconds = {};  // the successful try's time
  bool firstPass = false;  // programmed and verified at its first try
};

struct ReasonCount {
  std::string reason;
  int count = 0;
};

// The work of one port of one bench.
struct PortRow {
  std::string bench;
  std::string port;
  int tries = 0;       // programmings begun there
  int programmed = 0;  // of them, programmed and verified
  std::optional<double> medianSeconds = {};  // of the successful ones
  int failures() const { return tries - programmed; }
  // programmed / tries; nothing without a try.
  std::optional<double> yield() const;
};

struct Summary {
  int sets = 0;
  int programmed = 0;  // as `fleet status` counts them
  int retry = 0;
  int remaining = 0;
  int tried = 0;      // sets with at least one programming
  int firstPass = 0;  // sets programmed and verified at their first try
  int retries = 0;    // programmings beyond each set's first
  int failures = 0;   // programmings that failed, or whose verification did
  std::vector<ReasonCount> reasons = {};  // most frequent first
  // firstPass / tried; nothing before any try.
  std::optional<double> firstPassYield() const;
};

// What the report says besides the journal and the folder.
struct ReportContext {
  std::string generated = {};  // when it was made (UTC, ISO 8601)
  std::string version = {};    // px3's
  // The least a set's backup, programming and verification take on the
  // link (link/exchange_floor.h).
  double floorSeconds = 0;
};

struct LotReport {
  Lot lot;
  ReportContext context;
  std::string first = {};  // the first programming's start (UTC, ISO 8601)
  std::string last = {};   // the last one's end
  std::vector<std::string> places = {};  // "bench port" of every port that worked on it
  Summary summary;
  std::vector<SetRow> rows = {};       // in the table's order
  std::vector<Attempt> attempts = {};  // oldest first
  std::vector<PortRow> ports = {};     // by bench, then port
};

// The bench that wrote a record.
std::string BenchOf(const journal::JournalRecord& record);

// The report of `lot` from the journal's records (in any order of their
// start, those of one second newest first as the journal lists them; those
// of other sets are left out).
LotReport BuildLotReport(Lot lot, const std::vector<journal::JournalRecord>& records,
                         ReportContext context);

// The median of the values; nothing when there are none.
std::optional<double> Median(std::vector<double> values);

}  // namespace px3::report

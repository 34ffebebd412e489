// Who gets which serial, and where each serial stands from the journal.
#include <gtest/gtest.h>

#include "fleet/local_queue.h"
#include "fleet/fleet_status.h"
#include "fleet/status_report.h"

#include <sstream>

namespace px3::fleet {
namespace {

// Take hands out a serial awaiting a retry before the untouched ones. The states passed in seed
// the book: 100001 is never handed out, and 100003 jumps ahead of 100002.
TEST(LocalFleetQueue, RetriesFirstThenTheTablesOrder) {
  LocalFleetQueue book({"100001", "100002", "100003", "100004"},
                 {{"100001", SetState::kProgrammed}, {"100003", SetState::kRetry}});
  EXPECT_EQ(book.Take(), "100003");
  EXPECT_EQ(book.Take(), "100002");
  book.Retry("100002");
  // A serial out on a port counts as remaining: 100003 was taken and not yet reported, so it joins
  // the untouched 100004 to make 2, while 100002 is the retry and 100001 the programmed one.
  EXPECT_EQ(book.Counts(), (QueueCounts{.programmed = 1, .retry = 1, .remaining = 2}));
  EXPECT_EQ(book.Take(), "100002");
  EXPECT_EQ(book.Take(), "100004");
  EXPECT_EQ(book.Take(), std::nullopt);  // all on ports
  // An empty Take does not mean the fleet is done: these three are still out, and AllProgrammed
  // needs their reports besides 100001.
  for (const char* serial : {"100002", "100003", "100004"}) book.Programmed(serial);
  EXPECT_TRUE(book.AllProgrammed());
}

// Every record gets the same end time, so only its place in the list says which is newer.
journal::JournalRecord Record(journal::Operation operation, std::string serial,
                              journal::Outcome outcome, std::string file, std::string device) {
  journal::JournalRecord record;
  record.operation = operation;
  record.serial = std::move(serial);
  record.outcome = outcome;
  record.file = std::move(file);
  record.device = std::move(device);
  record.ended = "2026-01-05T10:00:00Z";
  return record;
}

TEST(FleetStatus, TheLatestProgrammingOrVerificationOfEachSerial) {
  using journal::Operation;
  using journal::Outcome;
  Fleet fleet;
  for (const char* serial : {"100001", "100002", "100003", "100004"})
    fleet.sets.push_back({.serial = serial, .file = std::string(serial) + ".PX3"});
  // Newest first.
  const std::vector<journal::JournalRecord> records = {
      Record(Operation::kVerify, "100001", Outcome::kSucceeded, "/l/lot/100001.PX3", "sim:1"),
      Record(Operation::kProgram, "100001", Outcome::kSucceeded, "/l/lot/100001.PX3", "sim:1"),
      Record(Operation::kRead, "100002", Outcome::kSucceeded, "", "sim:2"),
      Record(Operation::kProgram, "100002", Outcome::kAbandoned, "/l/lot/100002.PX3", "sim:2"),
      Record(Operation::kVerify, "100002", Outcome::kSucceeded, "/l/lot/100002.PX3", "sim:2"),
      // Verified against another file: not this fleet's programming.
      Record(Operation::kVerify, "100003", Outcome::kSucceeded, "/ailleurs/X.PX3", "sim:1"),
  };
  const std::vector<SetStatus> statuses = FleetStatus(fleet, records);
  ASSERT_EQ(statuses.size(), 4u);
  EXPECT_EQ(statuses[0].state, SetState::kProgrammed);
  EXPECT_EQ(statuses[0].device, "sim:1");
  // The newer read of 100002 is passed over, and the abandoned programming outweighs the older
  // successful verification.
  EXPECT_EQ(statuses[1].state, SetState::kRetry);  // its latest programming was abandoned
  EXPECT_EQ(statuses[1].reason, "abandonné");
  // A success on X.PX3 does not make 100003 programmed, yet the set does not count as untouched
  // either; 100004, without a single record, stays remaining.
  EXPECT_EQ(statuses[2].state, SetState::kRetry);
  EXPECT_EQ(statuses[3].state, SetState::kRemaining);
}

// Names of benches and ports come from other machines: a clear-screen, a
// window title or a line end of theirs never reaches the terminal.
TEST(FleetStatus, LinesShowNoControlCharacterOfABenchOrPort) {
  SharedFleetStatus shared{.registered = true, .sets = {}};
  shared.sets.push_back({.serial = "100001", .state = SetState::kProgrammed,
                         .bench = "banc\x1b[2J", .port = "sim:1\n", .when = "2026-01-05T10:00:00Z"});
  // The last literal is split because a hex escape takes every hex digit after it: unsplit, \x9b31
  // would not fit a char.
  shared.sets.push_back({.serial = "100002", .state = SetState::kRetry, .bench = "\x1b]0;x\x07",
                         .port = "sim:2", .reason = "\x9b" "31m"});
  std::ostringstream sharedOut;
  EXPECT_EQ(WriteSharedStatusLines(shared, sharedOut), (QueueCounts{.programmed = 1, .retry = 1}));

  std::vector<SetStatus> local(1);
  local[0].serial = "100003";
  local[0].state = SetState::kRetry;
  local[0].device = "sim:3\x1b[H";
  local[0].reason = "abandonné\r";
  std::ostringstream localOut;
  WriteStatusLines(local, localOut);

  for (const std::string& text : {sharedOut.str(), localOut.str()}) {
    for (const char c : text) {
      // Without the cast, a signed char would make the bytes of é negative and fail the range
      // test.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte != 0x7F)) << text;
    }
  }
  // Each control byte becomes one question mark and the printable rest of the sequence stays; the
  // line end matched here is the writer's own, after the port's was replaced.
  EXPECT_NE(sharedOut.str().find(" sur banc?[2J sim:1?\n"), std::string::npos) << sharedOut.str();
  EXPECT_EQ(localOut.str(), "100003  à reprendre (sim:3?[H : abandonné?)\n");
}

}  // namespace
}  // namespace px3::fleet

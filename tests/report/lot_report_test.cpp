// The lot report's figures from hand-made journal records: each set's
// row, the summary, the failures by reason and the ports' table.
#include <gtest/gtest.h>

#include "report/lot_report.h"

namespace px3::report {
namespace {

using journal::JournalRecord;
using journal::Operation;
using journal::Outcome;

// Builds one record of host banc1. started and ended are minutes and seconds within one fixed
// hour, so "00:09" to "00:11" lasts two seconds. An empty ended leaves the end time empty, for an
// operation that has not finished.
JournalRecord Record(Operation operation, const std::string& serial, const std::string& port,
                     const std::string& started, const std::string& ended, Outcome outcome,
                     const std::string& copy = {}, const std::string& reason = {}) {
  JournalRecord record;
  record.operation = operation;
  record.serial = serial;
  record.device = port;
  record.host = "banc1";
  record.started = "2026-01-05T10:" + started + "Z";
  record.ended = ended.empty() ? std::string{} : "2026-01-05T10:" + ended + "Z";
  record.outcome = outcome;
  record.copy = copy;
  record.reason = reason;
  // A read gets no file, and the tests give it no serial either. The backup expected for a set can
  // thus only come from the read that precedes its programming on the same port.
  if (operation != Operation::kRead) record.file = "/atelier/lot/" + serial + ".PX3";
  return record;
}

// Six sets with one value each for the single column. Their file names match the last part of the
// paths that Record writes, such as 012301.PX3.
Lot SixSets() {
  Lot lot{.id = "ab12", .columns = {"sequence.identite.tons"}};
  for (const char* serial : {"012301", "012302", "012303", "012304", "012305", "012306"})
    lot.sets.push_back({.serial = serial, .file = std::string(serial) + ".PX3", .values = {"31001"}});
  return lot;
}

// Each set stands for one course of events, written oldest first; 012304 has no record at all. The
// figures below can be recounted from these records, so a record added or changed here moves
// several of them at once.
TEST(LotReport, RowsSummaryReasonsAndPortsFromTheJournal) {
  std::vector<JournalRecord> records = {
      // 012301: backup, programming, verification: first pass in 11 s.
      Record(Operation::kRead, "", "sim:1", "00:00", "00:02", Outcome::kSucceeded, "/s/a.PX3"),
      Record(Operation::kProgram, "012301", "sim:1", "00:02", "00:09", Outcome::kSucceeded),
      Record(Operation::kVerify, "012301", "sim:1", "00:09", "00:11", Outcome::kSucceeded),
      // 012302: silent at its first try, programmed at its second.
      Record(Operation::kRead, "", "sim:2", "00:00", "00:02", Outcome::kSucceeded, "/s/b1.PX3"),
      Record(Operation::kProgram, "012302", "sim:2", "00:02", "00:40", Outcome::kFailed, "",
             "le poste s'est tu"),
      Record(Operation::kRead, "", "sim:2", "00:45", "00:47", Outcome::kSucceeded, "/s/b2.PX3"),
      Record(Operation::kProgram, "012302", "sim:2", "00:47", "00:54", Outcome::kSucceeded),
      Record(Operation::kVerify, "012302", "sim:2", "00:54", "01:00", Outcome::kSucceeded),
      // 012303: verified different.
      Record(Operation::kRead, "", "sim:1", "01:00", "01:02", Outcome::kSucceeded, "/s/c.PX3"),
      Record(Operation::kProgram, "012303", "sim:1", "01:02", "01:09", Outcome::kSucceeded),
      Record(Operation::kVerify, "012303", "sim:1", "01:09", "01:11", Outcome::kVerifyDifferent),
      // 012305: being programmed now: no try yet.
      Record(Operation::kRead, "", "sim:2", "01:00", "01:02", Outcome::kSucceeded, "/s/e.PX3"),
      Record(Operation::kProgram, "012305", "sim:2", "01:02", "", Outcome::kUnfinished),
      // 012306: programmed, its verification not begun yet: no try yet either.
      Record(Operation::kRead, "", "sim:3", "01:00", "01:02", Outcome::kSucceeded, "/s/f.PX3"),
      Record(Operation::kProgram, "012306", "sim:3", "01:02", "01:09", Outcome::kSucceeded),
      // Another lot's set.
      Record(Operation::kProgram, "999999", "sim:1", "02:00", "02:09", Outcome::kFailed, "", "x"),
  };
  std::reverse(records.begin(), records.end());  // as the journal lists them
  const LotReport report = BuildLotReport(SixSets(), records, {.floorSeconds = 10});

  ASSERT_EQ(report.rows.size(), 6u);
  const SetRow& first = report.rows[0];
  EXPECT_EQ(first.state, fleet::SetState::kProgrammed);
  EXPECT_EQ(first.programmedAt, "2026-01-05T10:00:11Z");
  EXPECT_EQ(first.tries, 1);
  EXPECT_TRUE(first.firstPass);
  EXPECT_EQ(first.backup, "/s/a.PX3");
  EXPECT_EQ(first.verification, "réussie");
  // Counted from the start of the backup, 00:00, to the end of the verification, 00:11; the
  // programming alone took 7 seconds.
  EXPECT_EQ(first.seconds, 11.0);
  EXPECT_EQ(first.set.values, std::vector<std::string>{"31001"});

  const SetRow& second = report.rows[1];
  EXPECT_EQ(second.state, fleet::SetState::kProgrammed);
  EXPECT_EQ(second.tries, 2);
  EXPECT_FALSE(second.firstPass);
  EXPECT_EQ(second.backup, "/s/b2.PX3");  // the one before its last programming
  EXPECT_EQ(second.port, "sim:2");
  // Only the successful try counts, from its own backup at 00:45 to 01:00. The failed try and the
  // pause after it are left out.
  EXPECT_EQ(second.seconds, 15.0);

  const SetRow& third = report.rows[2];
  EXPECT_EQ(third.state, fleet::SetState::kRetry);
  EXPECT_EQ(third.verification, "vérification différente");
  // The programming itself succeeded, but a set counts as programmed only once its verification
  // has succeeded too.
  EXPECT_EQ(third.programmedAt, "");
  EXPECT_EQ(report.rows[3].state, fleet::SetState::kRemaining);
  EXPECT_EQ(report.rows[3].tries, 0);
  // 012305 and 012306 do have records, yet neither has reached a verification or a failure, so no
  // try is counted, although the summary lists both under retry.
  EXPECT_EQ(report.rows[4].tries, 0);
  EXPECT_EQ(report.rows[5].tries, 0);

  const Summary& s = report.summary;
  EXPECT_EQ(s.sets, 6);
  EXPECT_EQ(s.programmed, 2);
  EXPECT_EQ(s.retry, 3);  // as fleet status says: 012303, and 012305, 012306 not finished
  EXPECT_EQ(s.remaining, 1);
  // The sets tried are 012301, 012302 and 012303.
  EXPECT_EQ(s.tried, 3);
  EXPECT_EQ(s.firstPass, 1);
  // The yield is taken over the three sets tried, not the six of the lot: only 012301 passed at
  // its first try.
  EXPECT_DOUBLE_EQ(*s.firstPassYield(), 1.0 / 3);
  EXPECT_EQ(s.retries, 1);
  // One failure is the silent first try of 012302, the other the differing verification of 012303.
  // The failed programming of 999999 is not counted, as that serial is not in the lot.
  EXPECT_EQ(s.failures, 2);
  ASSERT_EQ(s.reasons.size(), 2u);
  EXPECT_EQ(s.reasons[0].reason, "vérification différente");
  EXPECT_EQ(s.reasons[1].reason, "échec : le poste s'est tu");

  // sim:3 has no entry, because its only set, 012306, has no completed try.
  ASSERT_EQ(report.ports.size(), 2u);
  EXPECT_EQ(report.ports[0].port, "sim:1");
  // The tries of 012301 and 012303; counting the other lot's set would make three.
  EXPECT_EQ(report.ports[0].tries, 2);
  EXPECT_EQ(report.ports[0].programmed, 1);
  EXPECT_EQ(report.ports[0].medianSeconds, 11.0);
  EXPECT_EQ(report.ports[1].port, "sim:2");
  EXPECT_EQ(report.ports[1].tries, 2);
  EXPECT_EQ(report.ports[1].programmed, 1);
  EXPECT_EQ(report.places, (std::vector<std::string>{"banc1 sim:1", "banc1 sim:2"}));
  EXPECT_EQ(report.first, "2026-01-05T10:00:00Z");
  // The end of 012303's verification. The later record, ending at 02:09, belongs to the other lot
  // and does not extend the period.
  EXPECT_EQ(report.last, "2026-01-05T10:01:11Z");
}

// The serial matches a set of the lot, but the file's path and its sha256 do not. The serial alone
// must not credit the set with a try, even when programming and verification both succeeded.
TEST(LotReport, AProgrammingOfAnotherFileIsNoTryOfTheLot) {
  std::vector<JournalRecord> records = {
      Record(Operation::kProgram, "012301", "sim:1", "00:02", "00:09", Outcome::kSucceeded),
      Record(Operation::kVerify, "012301", "sim:1", "00:09", "00:11", Outcome::kSucceeded),
  };
  for (JournalRecord& record : records) record.file = "/ailleurs/012301.PX3";
  records[0].sha256 = records[1].sha256 = "autre";
  Lot lot = SixSets();
  lot.sets[0].sha256 = "celui-du-lot";
  const LotReport report = BuildLotReport(lot, records, {});
  EXPECT_EQ(report.rows[0].tries, 0);
  EXPECT_EQ(report.summary.tried, 0);
  // Checks that the optional is empty, not that the yield is zero: with no set tried there is
  // nothing to divide by.
  EXPECT_FALSE(report.summary.firstPassYield());
}

// Neither record has an end, so the outcome decides: kRunning counts as no try, while kUnfinished
// with a holder counts as a failed one, under the reason "interrompu".
TEST(LotReport, ARunningProgrammingIsNoTryOneWhoseHolderIsGoneFailed) {
  std::vector<JournalRecord> records = {
      Record(Operation::kProgram, "012301", "sim:1", "00:02", "", Outcome::kRunning),
      Record(Operation::kProgram, "012302", "sim:2", "00:02", "", Outcome::kUnfinished),
  };
  // The holder matters: 012305 in the first test is also kUnfinished, but has none, and counts as
  // no try.
  records[0].holder = records[1].holder = "vm 4242 1767600000";
  // The bench's own name, not its host's, where a record has one.
  records[1].bench = "banc2";
  const LotReport report = BuildLotReport(SixSets(), records, {});
  EXPECT_EQ(report.rows[0].tries, 0);
  EXPECT_EQ(report.rows[1].tries, 1);
  EXPECT_EQ(report.rows[1].bench, "banc2");
  ASSERT_EQ(report.summary.reasons.size(), 1u);
  EXPECT_EQ(report.summary.reasons[0].reason, "interrompu");
  EXPECT_EQ(report.summary.failures, 1);
}

// A set read, programmed and verified within one second (the journal's
// times count seconds), listed newest first as the journal gives them, is
// programmed at its first try.
TEST(LotReport, RecordsOfOneSecondCountInTheOrderTheyWereWritten) {
  // All three records bear the same times, so only their place in the list tells their order. Read
  // the wrong way round, the verification would come before the programming, which would then look
  // unverified, as with 012306 in the first test.
  std::vector<JournalRecord> records = {
      Record(Operation::kRead, "", "sim:1", "00:05", "00:05", Outcome::kSucceeded, "/s/a.PX3"),
      Record(Operation::kProgram, "012301", "sim:1", "00:05", "00:05", Outcome::kSucceeded),
      Record(Operation::kVerify, "012301", "sim:1", "00:05", "00:05", Outcome::kSucceeded),
  };
  std::reverse(records.begin(), records.end());
  const LotReport report = BuildLotReport(SixSets(), records, {});
  EXPECT_EQ(report.rows[0].state, fleet::SetState::kProgrammed);
  EXPECT_EQ(report.rows[0].tries, 1);
  EXPECT_TRUE(report.rows[0].firstPass);
  EXPECT_EQ(report.rows[0].backup, "/s/a.PX3");
  EXPECT_EQ(report.summary.programmed, 1);
  EXPECT_EQ(report.summary.firstPass, 1);
}

// The inputs are unsorted on purpose. An odd count gives the middle value, and an even one the
// mean of the middle two: 1, 2, 3, 4 gives (2 + 3) / 2 = 2.5. An empty list has no median, rather
// than zero.
TEST(LotReport, MedianOfOddAndEvenCounts) {
  EXPECT_EQ(Median({}), std::nullopt);
  EXPECT_EQ(Median({3, 1, 2}), 2.0);
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

}  // namespace
}  // namespace px3::report

/*
 * Drives the simulated set one line at a time, with no serial link between, and checks its
 * answers, its EEPROM and how often it stores. The order of lines matters because the set
 * remembers what is under way: data records are taken only after S0PROG, and S0OK brings the next
 * record only during a read begun by S0LECTURE. The fault plan and the store function stay shared
 * with the fixture, so a test can change faults or make storing fail between two lines.
 */
#include "sim/radio_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/eeprom_image.h"
#include "link/srecord_format.h"
#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

using sim::LineKind;
using sim::OutgoingLine;
using sim::RadioSet;

// HandleLine takes a line without its terminator, so the last character is dropped. The line must
// not be empty, since pop_back needs a character to remove.
std::string WithoutCr(std::string line) {
  line.pop_back();
  return line;
}

class RadioSetTest : public ::testing::Test {
 protected:
  // Gives only the first line of the answer, or an empty string when the set stays silent. A test
  // that needs the later lines, the delay or the kind calls HandleLine itself.
  std::string Answer(std::string_view line) {
    std::vector<OutgoingLine> out = set.HandleLine(line);
    return out.empty() ? "" : out.front().bytes;
  }

  EepromImage eeprom = PatternImage(1);
  EepromImage factory = PatternImage(2);
  sim::FaultPlan faults;
  int stores = 0;
  bool storeFails = false;  // the memory file cannot be written
  // Must stay below the images and the fault plan, because members are built in the order of
  // declaration and the set is built from them. The function's result tells the set whether the
  // change was kept.
  RadioSet set{eeprom, factory, faults, [this](const EepromImage&) {
                 ++stores;
                 return !storeFails;
               }};
};

TEST_F(RadioSetTest, StoresRecordsOnlyWhileProgrammingAndOnlyWhenSound) {
  EepromImage source;
  source.fill(0x42);
  // The EEPROM starts at address B600, so B613 is index 19 and the sixteen bytes fill 19 to 34.
  // Index 35 is the first one that must keep its old value.
  const std::string record = WithoutCr(BuildDataRecord(source, 16, 0xB613));
  EXPECT_EQ(Answer(record), RadioSet::kNegativeReply);  // no PROG yet
  EXPECT_EQ(Answer("S0PROG"), RadioSet::kPositiveReply);

  std::string badChecksum = record;
  // Swapping the last digit for one that surely differs makes the checksum wrong whatever it was.
  badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
  std::string lowerCase = record;
  lowerCase[10] = 'a';
  const std::string pastTheEnd = WithoutCr(BuildDataRecord(source, 16, 0xB7E0)).replace(4, 4, "B7F0");
  for (const std::string& bad : {badChecksum, lowerCase, record.substr(0, 20), pastTheEnd})
    EXPECT_EQ(Answer(bad), RadioSet::kNegativeReply) << bad;
  EXPECT_EQ(set.eeprom(), eeprom);
  EXPECT_EQ(stores, 0);

  EXPECT_EQ(Answer(record), RadioSet::kPositiveReply);
  EXPECT_EQ(set.eeprom()[19], 0x42);
  EXPECT_EQ(set.eeprom()[34], 0x42);
  EXPECT_EQ(set.eeprom()[35], eeprom[35]);
  EXPECT_EQ(stores, 1);
}

TEST_F(RadioSetTest, AReadSendsTheWholeEepromRecordByRecord) {
  std::vector<OutgoingLine> out = set.HandleLine("S0LECTURE");
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].bytes, RadioSet::kPositiveReply);
  EXPECT_EQ(out[1].kind, LineKind::kReadRecord);
  EXPECT_EQ(out[1].bytes.substr(0, 8), "S113B600");
  EXPECT_EQ(out[1].bytes.substr(out[1].bytes.size() - 2), "\r\n");
  std::string last;
  // Starts at 1 because the first record came together with the positive reply to S0LECTURE.
  int records = 1;
  for (;;) {
    out = set.HandleLine("S0OK");
    ASSERT_EQ(out.size(), 1u);
    if (out[0].kind == LineKind::kReadEnd) break;
    last = out[0].bytes;
    ++records;
  }
  // 510 bytes make 31 records of 16 and one of 14. The two digits after S1 count the address, data
  // and checksum bytes: 2 + 16 + 1 = 19, or hex 13, for a full record and 2 + 14 + 1 = 17, or hex
  // 11, for the last.
  EXPECT_EQ(records, 32);
  EXPECT_EQ(last.substr(0, 8), "S111B7F0");  // the last 14 bytes
  EXPECT_EQ(out[0].bytes, RadioSet::kEndOfRead);
  EXPECT_EQ(Answer("S0OK"), RadioSet::kNegativeReply);  // no read any more
}

// The addresses of the records a read sends, "S9" for its end line.
std::vector<std::string> ReadLines(RadioSet& set) {
  std::vector<std::string> lines;
  std::vector<OutgoingLine> out = set.HandleLine("S0LECTURE");
  for (;;) {
    // The first answer holds the positive reply and then the line wanted, later ones that line
    // alone, so the last element fits both. It refers into out and must be used before out is
    // assigned again.
    const OutgoingLine& last = out.back();
    lines.push_back(last.kind == LineKind::kReadEnd ? "S9" : last.bytes.substr(4, 4));
    if (last.kind == LineKind::kReadEnd) return lines;
    out = set.HandleLine("S0OK");
  }
}

TEST_F(RadioSetTest, ReadFaultsLeaveARecordOutEndEarlyOrMoveARecord) {
  struct Case {
    const char* what;
    std::vector<sim::Fault> faults;
    std::vector<std::string> begin;  // the first lines of the read
    std::size_t lines;               // how many lines it sends in all
  };
  // A whole read is 32 records and the end line, 33 in all. A skipped record takes one line away,
  // and an early end at the third leaves two records and S9. A moved address changes that record
  // alone: the one after it is still B620. A fault without an occurrence strikes every record.
  const Case cases[] = {
      {"none", {}, {"B600", "B610", "B620"}, 33},
      {"second record skipped", {{sim::FaultKind::kSkippedRecord, LineKind::kReadRecord, 2}},
       {"B600", "B620", "B630"}, 32},
      {"every record skipped", {{sim::FaultKind::kSkippedRecord, LineKind::kReadRecord}}, {"S9"}, 1},
      {"end in place of the third", {{sim::FaultKind::kEarlyEnd, LineKind::kReadRecord, 3}},
       {"B600", "B610", "S9"}, 3},
      {"end first", {{sim::FaultKind::kEarlyEnd, LineKind::kReadRecord, 1}}, {"S9"}, 1},
      {"second record at B600", {{sim::FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0xB600}},
       {"B600", "B600", "B620"}, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plan outlives a read, so without this the faults of one case would also strike the next.
    faults.Clear();
    for (const sim::Fault& f : c.faults) faults.Add(f);
    const std::vector<std::string> lines = ReadLines(set);
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_TRUE(std::equal(c.begin.begin(), c.begin.end(), lines.begin()));
    EXPECT_EQ(lines.back(), "S9");
    EXPECT_EQ(Answer("S0OK"), RadioSet::kNegativeReply);  // the read is over
  }
}

TEST_F(RadioSetTest, ARefusedRecordEndsTheRead) {
  set.HandleLine("S0LECTURE");
  // A refusal gets no answer at all, not even a negative one, and the S0OK after it finds no read
  // to go on with.
  EXPECT_TRUE(set.HandleLine("S0NOOK").empty());
  EXPECT_EQ(Answer("S0OK"), RadioSet::kNegativeReply);
}

TEST_F(RadioSetTest, FactoryProgrammingRestoresAndStores) {
  std::vector<OutgoingLine> out = set.HandleLine("S0PROGDEF");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].bytes, RadioSet::kPositiveReply);
  EXPECT_EQ(out[0].delayMs, RadioSet::kFactoryDelay);
  EXPECT_EQ(set.eeprom(), factory);
  EXPECT_EQ(stores, 1);
}

// A change the set cannot keep is undone, and the end of the programming
// or the factory request is refused, so the PC is never told that a
// programming or a factory restore held when it did not.
TEST_F(RadioSetTest, AChangeThatCannotBeKeptIsUndoneAndItsEndRefused) {
  storeFails = true;
  EepromImage source;
  source.fill(0x42);
  const std::string record = WithoutCr(BuildDataRecord(source, 16, 0xB613));
  EXPECT_EQ(Answer("S0PROG"), RadioSet::kPositiveReply);
  EXPECT_EQ(Answer(record), RadioSet::kPositiveReply);  // taken on the line
  EXPECT_EQ(Answer("S9FIN"), RadioSet::kNegativeReply);
  EXPECT_EQ(Answer("S0PROGDEF"), RadioSet::kNegativeReply);
  EXPECT_EQ(set.eeprom(), eeprom);
  // One attempt for the record and one for the factory request; S9FIN only reports the earlier
  // failure and does not store again.
  EXPECT_EQ(stores, 2);

  storeFails = false;  // the next programming, once the file can be written
  // A new S0PROG clears the earlier failure, so this programming can end with a positive reply.
  EXPECT_EQ(Answer("S0PROG"), RadioSet::kPositiveReply);
  EXPECT_EQ(Answer(record), RadioSet::kPositiveReply);
  EXPECT_EQ(Answer("S9FIN"), RadioSet::kPositiveReply);
  EXPECT_EQ(set.eeprom()[19], 0x42);
}

TEST_F(RadioSetTest, AnswersUnknownLinesNegatively) {
  EXPECT_EQ(Answer("S0vaDUZ V2.01"), RadioSet::kPositiveReply);
  EXPECT_EQ(Answer("S0vaDUZ V1.00"), RadioSet::kNegativeReply);
  EXPECT_EQ(Answer("S9FIN"), RadioSet::kNegativeReply);  // not programming
  EXPECT_EQ(Answer(""), RadioSet::kNegativeReply);
}

// Occurrences are counted over all identification lines, including one that another fault has
// struck: the second is refused, the third is late by 250 but still positive, and the fourth is
// normal again.
TEST_F(RadioSetTest, FaultsStrikeTheNamedOccurrence) {
  faults.Add({sim::FaultKind::kNegativeAnswer, LineKind::kIdentification, 2});
  faults.Add({sim::FaultKind::kLateAnswer, LineKind::kIdentification, 3, 250});
  EXPECT_EQ(Answer("S0vaDUZ V2.01"), RadioSet::kPositiveReply);
  EXPECT_EQ(Answer("S0vaDUZ V2.01"), RadioSet::kNegativeReply);
  std::vector<OutgoingLine> out = set.HandleLine("S0vaDUZ V2.01");
  EXPECT_EQ(out.at(0).bytes, RadioSet::kPositiveReply);
  EXPECT_EQ(out.at(0).delayMs, 250);
  EXPECT_EQ(Answer("S0vaDUZ V2.01"), RadioSet::kPositiveReply);
}

}  // namespace
}  // namespace px3::testing

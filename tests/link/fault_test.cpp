// Faults of the radio and of the line during programming and reading: each
// ends in the right flag, and line-level faults are ridden out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "link/read_result.h"
#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::LineKind;

// Test names from the cases' descriptions.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& testInfo) const {
    std::string name = testInfo.param.what;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
    return name;
  }
};

struct Outcome {
  bool aborted;
  bool failed;
};

struct ProgramCase {
  const char* what;
  Fault fault;
  Outcome outcome;
  int recordsSent;
  bool finSent;
};

class ProgramFaultTest : public SimLinkFixture, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramFaultTest, EndsAsExpected) {
  const ProgramCase& c = GetParam();
  Radio().AddFault(c.fault);
  terminal.Type(key::Esc);  // typed only if the link waits with nothing to come
  const bool confirmed = link->ProgramRadio();
  EXPECT_EQ(link->linkAborted(), c.outcome.aborted);
  EXPECT_EQ(link->linkFailed(), c.outcome.failed);
  // The end is confirmed by the answer to "FIN" alone.
  const bool finUnanswered = c.fault.kind == FaultKind::kNoAnswer && c.fault.line == LineKind::kEndOfProgramming;
  EXPECT_EQ(confirmed, c.finSent && !finUnanswered);

  const std::vector<std::string> lines = LinesFromPc();
  const auto records = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.substr(0, 2) == "S1"; });
  EXPECT_EQ(records, c.recordsSent);
  EXPECT_EQ(!lines.empty() && lines.back() == "S9FIN", c.finSent);
  const sim::RadioStats stats = radio->stats();
  EXPECT_EQ(stats.bytesWithoutCts, 0);
  if (!c.outcome.aborted && !c.outcome.failed) {
    const EepromImage inRadio = radio->eeprom();
    EXPECT_TRUE(std::equal(inRadio.begin() + 19, inRadio.begin() + 509, image.begin() + 19));
  }
}

constexpr Outcome kDone{false, false};
constexpr Outcome kFailed{false, true};
constexpr Outcome kAborted{true, false};

INSTANTIATE_TEST_SUITE_P(
    Faults, ProgramFaultTest,
    ::testing::Values(
        ProgramCase{"no answer to PROG", {FaultKind::kNoAnswer, LineKind::kProgram}, kFailed, 0, false},
        ProgramCase{"late answer to PROG", {FaultKind::kLateAnswer, LineKind::kProgram, 0, 30}, kFailed, 0, false},
        ProgramCase{"negative answer to PROG", {FaultKind::kNegativeAnswer, LineKind::kProgram}, kFailed, 0, false},
        ProgramCase{"third record refused", {FaultKind::kNegativeAnswer, LineKind::kDataRecord, 3}, kAborted, 3, false},
        ProgramCase{"third record unanswered", {FaultKind::kNoAnswer, LineKind::kDataRecord, 3}, kAborted, 3, false},
        ProgramCase{"fifth record answered late", {FaultKind::kLateAnswer, LineKind::kDataRecord, 5, 700}, kDone, 32, true},
        ProgramCase{"no answer to FIN", {FaultKind::kNoAnswer, LineKind::kEndOfProgramming}, kDone, 32, true},
        ProgramCase{"CTS lost in a record", {FaultKind::kCtsDropReceiving, LineKind::kDataRecord, 2, 10}, kDone, 32, true},
        ProgramCase{"CTS lost in every record", {FaultKind::kCtsDropReceiving, LineKind::kDataRecord, 0, 20, 80}, kDone, 32, true},
        ProgramCase{"CTS refused at PROG", {FaultKind::kCtsDropReceiving, LineKind::kAny, 1, 0, 200}, kDone, 32, true},
        ProgramCase{"NUL bytes in replies", {FaultKind::kNulBytes, LineKind::kReply}, kDone, 32, true},
        ProgramCase{"CTS lost in replies", {FaultKind::kCtsDropSending, LineKind::kReply, 0, 2, 5}, kDone, 32, true}),
    CaseName{});

TEST_F(SimLinkFixture, AnUnansweredFinIsAwaitedTenSeconds) {
  Radio().AddFault({FaultKind::kNoAnswer, LineKind::kEndOfProgramming});
  EXPECT_FALSE(link->ProgramRadio());
  EXPECT_FALSE(link->linkFailed());  // every record was taken: not a failure of the link
  const auto& log = radio->stats().log;
  const auto fin = std::find_if(log.begin(), log.end(), [](const auto& e) { return e.bytes == "S9FIN"; });
  ASSERT_NE(fin, log.end());
  EXPECT_NEAR(static_cast<double>(clock.Now() - fin->at), 10000.0, 5.0);
}

struct ReadCase {
  const char* what;
  Fault fault;
  Outcome outcome;
  // Image indexes the read must have filled from the radio (the rest keeps
  // the target's earlier content).
  std::size_t filledFrom, filledTo;
};

class ReadFaultTest : public SimLinkFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFaultTest, EndsAsExpected) {
  const ReadCase& c = GetParam();
  Radio().AddFault(c.fault);
  terminal.Type(key::Esc);
  EepromImage target;
  target.fill(0xEE);
  link->ReadRadio(target);
  clock.Delay(5);  // the last line reaches the radio
  EXPECT_EQ(link->linkAborted(), c.outcome.aborted);
  EXPECT_EQ(link->linkFailed(), c.outcome.failed);
  for (std::size_t i = 0; i < kImageSize; ++i) {
    const bool filled = i >= c.filledFrom && i < c.filledTo;
    ASSERT_EQ(target[i], filled ? factory[i] : 0xEE) << "index " << i;
  }
  const std::vector<std::string> lines = LinesFromPc();
  if (c.outcome.failed && c.filledTo > 0) {
    EXPECT_EQ(lines.back(), "S0NOOK");
  }
  EXPECT_EQ(radio->stats().bytesWithoutRts, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultTest,
    ::testing::Values(
        ReadCase{"no answer to LECTURE", {FaultKind::kNoAnswer, LineKind::kRead}, kFailed, 0, 0},
        ReadCase{"late answer to LECTURE", {FaultKind::kLateAnswer, LineKind::kRead, 0, 20}, kFailed, 0, 0},
        ReadCase{"negative answer to LECTURE", {FaultKind::kNegativeAnswer, LineKind::kRead}, kFailed, 0, 0},
        ReadCase{"bad checksum in the third record", {FaultKind::kBadChecksum, LineKind::kReadRecord, 3}, kFailed, 0, 32},
        ReadCase{"second record too long", {FaultKind::kLongRecord, LineKind::kReadRecord, 2}, kFailed, 0, 16},
        ReadCase{"acknowledgement unanswered", {FaultKind::kNoAnswer, LineKind::kAcknowledgement, 5}, kAborted, 0, 80},
        ReadCase{"NUL bytes in records", {FaultKind::kNulBytes, LineKind::kReadRecord}, kDone, 0, 510},
        ReadCase{"CTS lost in records", {FaultKind::kCtsDropSending, LineKind::kReadRecord, 0, 20, 30}, kDone, 0, 510},
        ReadCase{"CTS lost in acknowledgements", {FaultKind::kCtsDropReceiving, LineKind::kAny, 0, 3}, kDone, 0, 510},
        // The reply to LECTURE and the first record both arrive within the
        // 10 ms the PC waits: the record is still counted after the reply
        // is taken, so the read goes on instead of waiting for Esc.
        ReadCase{"a fast set sends the first record with the reply", {FaultKind::kFastSending, LineKind::kAny, 0, 100}, kDone, 0, 510}),
    CaseName{});

// The set's faults that leave bytes out of a read or send them at another
// address: the read fails, at the end line or at the record refused.
struct IncompleteReadCase {
  const char* what;
  std::vector<Fault> faults;
  ReadResult result;
  bool refused;  // answered "NOOK" (the link failed) rather than found short at the end
};

class IncompleteReadTest : public SimLinkFixture,
                           public ::testing::WithParamInterface<IncompleteReadCase> {};

TEST_P(IncompleteReadTest, FailsTheRead) {
  const IncompleteReadCase& c = GetParam();
  for (const Fault& f : c.faults) Radio().AddFault(f);
  EepromImage target;
  target.fill(0xEE);
  EXPECT_EQ(link->ReadRadio(target), c.result);
  clock.Delay(5);  // the last line reaches the radio
  EXPECT_FALSE(link->readComplete());
  EXPECT_FALSE(link->linkAborted());
  EXPECT_EQ(link->linkFailed(), c.refused);
  EXPECT_EQ(LinesFromPc().back(), c.refused ? "S0NOOK" : "S0OK");
}

ReadResult Missing(std::uint16_t first, std::uint16_t last, std::size_t count) {
  return {.end = ReadEnd::kBytesMissing, .firstMissing = {first, last}, .missingBytes = count};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IncompleteReadTest,
    ::testing::Values(
        IncompleteReadCase{"second record skipped", {{FaultKind::kSkippedRecord, LineKind::kReadRecord, 2}},
                           Missing(0xB610, 0xB61F, 16), false},
        IncompleteReadCase{"second and last records skipped",
                           {{FaultKind::kSkippedRecord, LineKind::kReadRecord, 2},
                            {FaultKind::kSkippedRecord, LineKind::kReadRecord, 32}},
                           Missing(0xB610, 0xB61F, 30), false},
        IncompleteReadCase{"end in place of the fourth record", {{FaultKind::kEarlyEnd, LineKind::kReadRecord, 4}},
                           Missing(0xB630, 0xB7FD, 462), false},
        IncompleteReadCase{"end in place of the last record", {{FaultKind::kEarlyEnd, LineKind::kReadRecord, 32}},
                           Missing(0xB7F0, 0xB7FD, 14), false},
        IncompleteReadCase{"second record outside the image",
                           {{FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0x1000}},
                           {.end = ReadEnd::kOutsideImage, .address = 0x1000}, true},
        // Its bytes land where the first record's were, with other values.
        IncompleteReadCase{"second record at the first one's address",
                           {{FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0xB600}},
                           {.end = ReadEnd::kConflict, .address = 0xB600}, true},
        // Its bytes are taken where the third record's will come.
        IncompleteReadCase{"second record at the third one's address",
                           {{FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0xB620}},
                           {.end = ReadEnd::kConflict, .address = 0xB620}, true}),
    CaseName{});

TEST_F(SimLinkFixture, EveryRecordSkippedOrAnEndFirstBringsNothing) {
  for (FaultKind kind : {FaultKind::kSkippedRecord, FaultKind::kEarlyEnd}) {
    Radio().ClearFaults();
    Radio().AddFault({kind, LineKind::kReadRecord, kind == FaultKind::kEarlyEnd ? 1 : 0});
    link->ClearLinkFlags();
    EepromImage target;
    target.fill(0xEE);
    EXPECT_EQ(link->ReadRadio(target), Missing(0xB600, 0xB7FD, 510));
    EXPECT_EQ(target, Filled(0xEE));
    EXPECT_EQ(LinesFromPc().back(), "S0LECTURE");  // the end line is not answered
  }
}

TEST_F(SimLinkFixture, EscDuringAReadStopsItWithAbandon) {
  terminal.TypeAt(300, key::Esc);
  EepromImage target{};
  Radio();
  link->ReadRadio(target);
  EXPECT_TRUE(link->linkAborted());
  EXPECT_FALSE(link->linkFailed());
  EXPECT_LT(clock.Now(), 400);
}

TEST_F(SimLinkFixture, AFactoryRequestWithoutAnswerFails) {
  Radio().AddFault({FaultKind::kNoAnswer, LineKind::kFactory});
  EXPECT_FALSE(link->RequestFactoryProgramming());
  EXPECT_GE(clock.Now(), 10000);
}

}  // namespace
}  // namespace px3::testing

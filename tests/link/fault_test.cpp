// Faults of the radio and of the line during programming and reading: each
// ends in the right flag, and line-level faults are ridden out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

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

TEST_F(SimLinkFixture, ARecordAddressedOutsideTheImageIsAcceptedAndIgnored) {
  Radio().AddFault({FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0x1000});
  EepromImage target;
  target.fill(0xEE);
  link->ReadRadio(target);
  EXPECT_FALSE(link->linkFailed());
  EXPECT_TRUE(link->readComplete());
  for (std::size_t i = 0; i < kImageSize; ++i)
    ASSERT_EQ(target[i], i >= 16 && i < 32 ? 0xEE : factory[i]) << i;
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

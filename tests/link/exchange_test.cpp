// Whole exchanges with the simulated radio: programming, reading back,
// verification, factory programming and the connection.
#include <gtest/gtest.h>

#include <algorithm>

#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

// Runs complete exchanges between the link and the simulated radio on a simulated clock, then
// checks them from both ends: the link's flags and return values, and the radio's EEPROM, counters
// and log of lines. Link() and Radio() put the pieces in place, after which the tests go through
// the link and radio pointers. An exchange call returns only once the exchange has ended, so
// faults, key presses and scheduled changes have to be set up before it.
class ExchangeTest : public SimLinkFixture {};

TEST_F(ExchangeTest, ProgressCountsTheProgrammedBytesSentAndReceived) {
  std::vector<std::size_t> reports;
  Link().SetProgressReport([&](std::size_t done) { reports.push_back(done); });
  EXPECT_TRUE(link->ProgramRadio());
  // One report per acknowledged record: 8 bytes, thirty of 16, then 10.
  ASSERT_EQ(reports.size(), 32u);
  EXPECT_EQ(reports.front(), 8u);
  EXPECT_EQ(reports[1], 24u);
  // The total is 8 + 30 x 16 + 10 = 498 bytes.
  EXPECT_EQ(reports.back(), kProgrammedByteCount);

  // The callback stays set, so once the list is cleared it holds the reports of the read alone.
  reports.clear();
  EepromImage target{};
  link->ReadRadio(target);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(reports.back(), kProgrammedByteCount);  // reached with the records, confirmed by S9
  EXPECT_EQ(std::count(reports.begin(), reports.end(), kProgrammedByteCount), 2);
}

TEST_F(ExchangeTest, ProgrammingWritesExactlyTheProgrammedBytesAndVerifies) {
  Link().ProgramRadio();
  EXPECT_FALSE(link->linkAborted());
  EXPECT_FALSE(link->linkFailed());

  const EepromImage inRadio = radio->eeprom();
  for (std::size_t i = 0; i < kImageSize; ++i) {
    // Indexes 0 to 7, 16 to 18 and 509 are not sent, so they must still hold the factory bytes.
    const bool programmed = (i >= 8 && i <= 15) || (i >= 19 && i <= 508);
    EXPECT_EQ(inRadio[i], programmed ? image[i] : factory[i]) << "index " << i;
  }
  std::vector<std::string> lines = LinesFromPc();
  // The opening line, 32 records and the closing line; asserted because the indexing below relies
  // on it.
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines.front(), "S0PROG");
  // The count 0B is 11: two address bytes, eight of data and the checksum. Address B608 is index 8
  // from B600; likewise B613 is index 19, and B7F3 is index 499, whose ten bytes end at 508.
  EXPECT_EQ(lines[1].substr(0, 8), "S10BB608");
  EXPECT_EQ(lines[2].substr(0, 8), "S113B613");
  EXPECT_EQ(lines[32].substr(0, 8), "S10DB7F3");
  EXPECT_EQ(lines.back(), "S9FIN");

  EepromImage verifyImage{};
  link->ReadRadio(verifyImage);
  EXPECT_FALSE(link->linkFailed());
  EXPECT_TRUE(link->readComplete());
  EXPECT_EQ(verifyImage, inRadio);
  EXPECT_TRUE(ProgrammedBytesMatch(verifyImage, image));

  const sim::RadioStats stats = radio->stats();
  EXPECT_EQ(stats.bytesWithoutCts, 0);
  EXPECT_EQ(stats.bytesWithoutRts, 0);
}

TEST_F(ExchangeTest, WhatOneRunProgramsTheNextRunReadsBack) {
  Link().ProgramRadio();
  const EepromImage programmed = radio->eeprom();
  // Dropping all three objects leaves nothing in memory to read back from; Link() then builds them
  // anew, and the bytes can only come from what the first run stored.
  link.reset();
  port.reset();
  radio.reset();

  EepromImage target{};
  Link().ReadRadio(target);
  EXPECT_FALSE(link->linkFailed());
  EXPECT_EQ(target, programmed);
}

TEST_F(ExchangeTest, AFreshRadioHoldsItsFactoryProgramming) {
  EepromImage target{};
  Link().ReadRadio(target);
  EXPECT_FALSE(link->linkFailed());
  EXPECT_EQ(target, factory);
}

TEST_F(ExchangeTest, FactoryProgrammingRestoresTheFactoryImage) {
  Link().ProgramRadio();
  // Without this difference, a factory request that did nothing would pass the checks below.
  ASSERT_NE(radio->eeprom(), factory);
  EXPECT_TRUE(link->RequestFactoryProgramming());
  EepromImage target{};
  link->ReadRadio(target);
  EXPECT_FALSE(link->linkFailed());
  EXPECT_EQ(target, factory);
  EepromImage stored{};
  ASSERT_TRUE(ReadConfigFile(files.eeprom, stored).ok());
  EXPECT_EQ(stored, factory);
}

TEST_F(ExchangeTest, ExchangesAfterAnAbandonedReadIgnoreWhatItLeftOnTheLine) {
  EepromImage target{};
  // Called for its effect: the test uses the link pointer from here on without calling Link().
  Radio();
  terminal.TypeAt(clock.Now() + 200, key::Esc);  // in the middle of a record
  link->ReadRadio(target);
  ASSERT_TRUE(link->linkAborted());
  clock.Delay(2000);  // the abandon alert waits for a key; the record in flight arrives

  // The flags outlast an exchange, and the checks below would otherwise see the earlier abort.
  link->ClearLinkFlags();
  EXPECT_TRUE(link->RequestFactoryProgramming());
  EXPECT_FALSE(link->linkFailed());
  EXPECT_EQ(radio->eeprom(), factory);

  link->ReadRadio(target);  // the read that follows the factory programming
  clock.Delay(2000);
  link->ClearLinkFlags();
  terminal.TypeAt(clock.Now() + 200, key::Esc);
  link->ReadRadio(target);
  ASSERT_TRUE(link->linkAborted());
  clock.Delay(2000);
  link->ClearLinkFlags();
  link->ProgramRadio();
  EXPECT_FALSE(link->linkFailed());
  EXPECT_FALSE(link->linkAborted());
}

TEST_F(ExchangeTest, VerificationIgnoresTheBytesProgrammingLeavesAlone) {
  Link().ProgramRadio();
  EepromImage edited = image;
  // These are the edges of the untouched ranges, on either side of the runs 8 to 15 and 19 to 508.
  for (std::size_t i : {0u, 7u, 16u, 18u, 509u}) edited[i] ^= 0xFF;
  EepromImage verifyImage{};
  link->ReadRadio(verifyImage);
  EXPECT_TRUE(ProgrammedBytesMatch(verifyImage, edited));
  // One changed bit in the first byte of the second run is enough to break the match.
  edited[19] ^= 1;
  EXPECT_FALSE(ProgrammedBytesMatch(verifyImage, edited));
}

TEST_F(ExchangeTest, ConnectionSucceedsOnTheFirstAnswer) {
  EXPECT_TRUE(Link().IdentifyRadio());
  EXPECT_EQ(LinesFromPc(), std::vector<std::string>{"S0vaDUZ V2.01"});
}

TEST_F(ExchangeTest, ASilentRadioKeepsTheConnectionRepeatingUntilEsc) {
  Radio().AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kIdentification});
  // 2000 ms at one line per 150 ms gives about 13 lines, inside the bounds of 10 and 15 below.
  terminal.TypeAt(2000, key::Esc);
  EXPECT_FALSE(Link().IdentifyRadio());
  EXPECT_TRUE(link->linkAborted());
  const std::size_t repeats = LinesFromPc().size();
  EXPECT_GE(repeats, 10u);  // about every 150 ms
  EXPECT_LE(repeats, 15u);
}

TEST_F(ExchangeTest, AfterThreeSecondsUnansweredTheIdentificationSlowsToOnceASecond) {
  Radio().AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kIdentification});
  terminal.TypeAt(13000, key::Esc);
  EXPECT_FALSE(Link().IdentifyRadio());
  std::vector<Clock::Ms> sentAt;
  for (const auto& entry : radio->stats().log)
    if (entry.fromPc) sentAt.push_back(entry.at);
  ASSERT_GE(sentAt.size(), 25u);  // 3 s at the full rate, then 10 more
  // Starting past 4000 ms skips the change of pace at 3 s, so the gaps compared below all belong
  // to the slow phase.
  const auto later = std::find_if(sentAt.begin(), sentAt.end(), [](Clock::Ms at) { return at > 4000; });
  ASSERT_NE(later, sentAt.end());
  for (auto it = later + 1; it != sentAt.end(); ++it) EXPECT_EQ(*it - *(it - 1), 1000);
  EXPECT_LT(clock.Now(), 13000 + 100);  // Esc waits for no pause, only the line being sent
}

TEST_F(ExchangeTest, ASetAnsweringDuringTheSlowPauseIsConnectedAtOnce) {
  Radio().AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kIdentification, 0});
  // 6000 ms falls in the slow phase. The old fault is cleared first so that the radio answers
  // again, 150 ms late but well within the one-second pause.
  clock.ScheduleAt(6000, [this] {
    radio->ClearFaults();
    radio->AddFault({sim::FaultKind::kLateAnswer, sim::LineKind::kIdentification, 0, 150});
  });
  EXPECT_TRUE(Link().IdentifyRadio());
  // Its late answer to the first line after the change is taken in the pause.
  const auto& log = radio->stats().log;
  // A second line here would mean the answer had been left unread until the pause ended.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.fromPc && e.at > 6000; }), 1);
}

TEST_F(ExchangeTest, ARadioThatAnswersLateIsConnectedByALaterRepeat) {
  // Only the first answer is late, so the second line can be answered normally.
  Radio().AddFault({sim::FaultKind::kLateAnswer, sim::LineKind::kIdentification, 1, 100});
  EXPECT_TRUE(Link().IdentifyRadio());
  EXPECT_GE(LinesFromPc().size(), 2u);
}

}  // namespace
}  // namespace px3::testing

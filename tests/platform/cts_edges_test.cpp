// The reader's decision of which CTS changes to report, from the level last
// reported, the level read and the driver's change count.
#include "platform/serial/cts_edges.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace px3 {
namespace {

// Copies the report's events into a vector, so that they can be compared with an expected list;
// true is a rise and false a fall.
std::vector<bool> Events(const CtsReport& report) {
  return {report.events().begin(), report.events().end()};
}

TEST(CtsEventsToReport, FollowsTheLevelAndTheChangeCount) {
  constexpr bool kOn = true;
  constexpr bool kOff = false;
  struct Case {
    const char* what;
    bool previous;
    bool now;
    // Changes counted since the last report: nullopt for a line without a counter, negative when
    // the counter is behind changes already reported from the level.
    std::optional<std::int32_t> changes;
    std::vector<bool> events;
    std::uint32_t taken;
  };
  // The events must lead from the previous level to the one read, so at most two are reported
  // however many changes were counted: 4 changes with the level off at both ends become on, off,
  // and all 4 are taken. Where the count's parity contradicts the levels, one change more than
  // counted is taken: off to on with 0 takes 1, and off to off with 1 takes 2.
  const Case cases[] = {
      {"no counter, level steady", kOff, kOff, std::nullopt, {}, 0},
      {"no counter, rise", kOff, kOn, std::nullopt, {kOn}, 0},
      {"no counter, fall", kOn, kOff, std::nullopt, {kOff}, 0},
      {"nothing happened", kOn, kOn, 0, {}, 0},
      {"one rise", kOff, kOn, 1, {kOn}, 1},
      {"one fall", kOn, kOff, 1, {kOff}, 1},
      {"a reply's pulse missed between two looks", kOff, kOff, 2, {kOn, kOff}, 2},
      {"a short drop of CTS missed", kOn, kOn, 2, {kOff, kOn}, 2},
      {"two pulses merge into one", kOff, kOff, 4, {kOn, kOff}, 4},
      {"a pulse then a rise end on", kOff, kOn, 3, {kOn}, 3},
      {"the level is ahead of a late counter", kOff, kOn, 0, {kOn}, 1},
      {"the level fell after the counted rise", kOff, kOff, 1, {kOn, kOff}, 2},
      {"a counter still behind a change taken early", kOn, kOff, -1, {kOff}, 1},
      {"a counter still behind, level steady", kOn, kOn, -1, {}, 0},
  };
  for (const Case& c : cases) {
    const CtsReport report = CtsEventsToReport(c.previous, c.now, c.changes);
    EXPECT_EQ(Events(report), c.events) << c.what;
    EXPECT_EQ(report.changesTaken, c.taken) << c.what;
  }
}

TEST(CtsRecheckTimeout, OnlyABusyLineWithModemLinesIsLookedAtAgain) {
  struct Case {
    bool modemLines;
    std::int64_t sinceActivity;
    int timeout;
  } cases[] = {
      {true, 0, 100},        {true, 249, 100}, {true, 250, -1},
      {true, 3'600'000, -1}, {false, 0, -1},   {false, 10'000, -1},
  };
  // With a recheck of 100 and an activity window of 250, the window's end is exclusive: 249 still
  // gives 100, while 250 gives -1.
  for (const Case& c : cases)
    EXPECT_EQ(CtsRecheckTimeout(c.modemLines, c.sinceActivity, 100, 250), c.timeout)
        << c.modemLines << " " << c.sinceActivity;
}

TEST(CtsChangesSince, IsSmallAcrossTheCounterWrappingRound) {
  // The difference is taken modulo 2^32 and read as signed: from 0xFFFFFFFF to 1 is 2 changes, and
  // from 6 to 5 is -1, not a huge count.
  EXPECT_EQ(CtsChangesSince(1, 0xFFFFFFFFu), 2);
  EXPECT_EQ(CtsChangesSince(7, 7), 0);
  EXPECT_EQ(CtsChangesSince(5, 6), -1);
}

// Runs a series of looks at the line the way the reader does: the count
// accounted for moves by what each report takes.
class ReaderModel {
 public:
  std::vector<bool> Look(std::uint32_t counted, bool level) {
    const CtsReport report = CtsEventsToReport(reported_, level, CtsChangesSince(counted, taken_));
    // This can run ahead of the driver's count when a change was seen in the level first; the next
    // difference is then zero or negative, which keeps the same edge from being reported twice.
    taken_ += report.changesTaken;
    std::vector<bool> events = Events(report);
    // The last event is the level now known to the receiver; without events it stays as it was.
    if (!events.empty()) reported_ = events.back();
    return events;
  }

 private:
  bool reported_ = false;
  std::uint32_t taken_ = 0;
};

TEST(CtsEventsToReport, ACounterThatCountsLateReportsEachEdgeOnce) {
  ReaderModel reader;
  // The rise is taken early, so the accounted count is 1 while the driver still says 0. At the
  // next look 1 - 1 leaves nothing to report. After the fall the count stands at 2, and the
  // driver's 4 then leaves 2 changes, a whole pulse.
  EXPECT_EQ(reader.Look(0, true), std::vector<bool>{true});    // level first
  EXPECT_EQ(reader.Look(1, true), std::vector<bool>{});        // the count catches up
  EXPECT_EQ(reader.Look(1, false), std::vector<bool>{false});  // and again
  EXPECT_EQ(reader.Look(2, false), std::vector<bool>{});
  EXPECT_EQ(reader.Look(4, false), (std::vector<bool>{true, false}));  // then a pulse
  EXPECT_EQ(reader.Look(4, false), std::vector<bool>{});
}

TEST(CtsEventsToReport, ACounterThatNeverMovesLeavesTheLevelToDecide) {
  ReaderModel reader;
  // Each round takes two more changes while the counter stays at 0, so the difference sinks from 0
  // to -5 over the three rounds, and the level alone must still give each edge once.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(reader.Look(0, true), std::vector<bool>{true});
    EXPECT_EQ(reader.Look(0, true), std::vector<bool>{});
    EXPECT_EQ(reader.Look(0, false), std::vector<bool>{false});
  }
}

}  // namespace
}  // namespace px3

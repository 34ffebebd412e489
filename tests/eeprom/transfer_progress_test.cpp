// The percentage of a transfer and when it is drawn.
#include "eeprom/transfer_progress.h"

#include <gtest/gtest.h>

#include "link/programmed_bytes.h"

namespace px3::testing {
namespace {

TEST(TransferProgress, PercentOfTheProgrammedBytes) {
  EXPECT_EQ(kProgrammedByteCount, 498u);
  struct Case {
    std::size_t done;
    int percent;
  };
  const Case cases[] = {{0, 0}, {8, 1}, {249, 50}, {497, 99}, {498, 100}, {600, 100}};
  for (const Case& c : cases) EXPECT_EQ(TransferPercent(c.done, kProgrammedByteCount), c.percent) << c.done;
  EXPECT_EQ(TransferPercent(0, 0), 100);
  EXPECT_EQ(ProgressText(42), "42 %");
}

TEST(TransferProgress, ANewValueIsDrawnAFewTimesASecondAtMostButTheEndAtOnce) {
  struct Case {
    std::optional<int> shown;
    int percent;
    Clock::Ms since;
    bool due;
  };
  const Case cases[] = {
      {std::nullopt, 0, 0, true},  // the first value
      {0, 0, 1000, false},         // nothing new
      {0, 3, 100, false},          // too soon
      {0, 3, 250, true},
      {97, 100, 10, true},         // the end is never held back
      {100, 100, 1000, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressDue(c.shown, c.percent, c.since, 250), c.due)
        << c.shown.value_or(-1) << " -> " << c.percent << " after " << c.since;
}

}  // namespace
}  // namespace px3::testing

// The floor the lot report compares each set's time with: no exchange with
// the simulated set, which answers as fast as the link lets it, is faster,
// and a whole one comes within a few percent of it.
#include <gtest/gtest.h>

#include "link/exchange_floor.h"
#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

class ExchangeFloorTest : public SimLinkFixture {};

TEST_F(ExchangeFloorTest, TheSimulatedSetsExchangesTakeTheFloorOrJustAbove) {
  const ExchangeFloor floor = LinkExchangeFloor();
  EepromImage read{};
  Link();
  const auto started = clock.Now();
  link->ReadRadio(read);
  const auto readMs = static_cast<double>(clock.Now() - started);
  ASSERT_TRUE(link->readComplete());
  const auto programStart = clock.Now();
  ASSERT_TRUE(link->ProgramRadio());
  const auto programMs = static_cast<double>(clock.Now() - programStart);

  EXPECT_GE(readMs, floor.readMs);
  EXPECT_LE(readMs, floor.readMs * 1.02);
  EXPECT_GE(programMs, floor.programMs);
  EXPECT_LE(programMs, floor.programMs * 1.02);
  EXPECT_DOUBLE_EQ(floor.ReadProgramVerifyMs(), 2 * floor.readMs + floor.programMs);
}

}  // namespace
}  // namespace px3::testing

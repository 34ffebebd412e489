// What an outcome does to a serial of a shared fleet, whoever holds it now.
#include <gtest/gtest.h>

#include "fleet/shared_queue.h"

namespace px3::fleet {
namespace {

// A success is written unless the serial is already programmed; a failure is written only when the
// claim is still this run's own. Otherwise a late failure could put back in the queue a serial
// that another bench is working on or has finished.
TEST(SharedQueueOutcome, OnlyTheHolderGivesASerialBackAndTwoSetsWithOneSerialAreTold) {
  const std::string me = "run-a";
  const SharedSetRow mine{.state = "claimed", .holder = me, .bench = "banc1", .port = "sim:1"};
  const SharedSetRow theirs{
      .state = "claimed", .holder = "run-b", .bench = "banc2", .port = "sim:3"};
  const SharedSetRow doneByThem{
      .state = "programmed", .holder = "run-b", .bench = "banc2", .port = "sim:3"};
  const SharedSetRow doneByMe{.state = "programmed", .holder = me, .bench = "banc1"};
  // Giving a serial back clears the holder but leaves the bench and port, which tell where it was
  // last tried.
  const SharedSetRow toRedo{.state = "retry", .holder = "", .bench = "banc2", .port = "sim:3"};
  const SharedSetRow fresh{.state = "remaining"};
  struct Case {
    const char* what;
    SharedSetRow row;
    bool programmed;
    bool write;
    const char* state;
    const char* conflict;  // a part of the text, or empty for none
  } cases[] = {
      {"programmed on my claim", mine, true, true, "programmed", ""},
      {"failed on my claim", mine, false, true, "retry", ""},
      {"a recognised set of a serial still to do", fresh, true, true, "programmed", ""},
      {"programmed after my claim went back to the queue", toRedo, true, true, "programmed", ""},
      {"failed, the serial already given back", toRedo, false, false, "", ""},
      {"failed, another bench took it over", theirs, false, false, "", ""},
      {"failed, another bench programmed it", doneByThem, false, false, "", ""},
      {"programmed, another bench took it over meanwhile", theirs, true, true, "programmed",
       "redonné à banc2 sim:3 pendant la coupure"},
      {"programmed, another bench programmed it too", doneByThem, true, false, "",
       "déjà programmé par banc2 sim:3"},
      {"recognised again, programmed by me", doneByMe, true, false, "", ""},
      {"recognised, marked programmed from the journal", SharedSetRow{.state = "programmed"}, true,
       false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The decision depends only on the row, the run asking and the outcome, so no database is
    // needed here.
    const OutcomeWrite decided = DecideOutcome("240101", c.row, me, c.programmed);
    EXPECT_EQ(decided.write, c.write);
    // When nothing is to be written the state is empty, so it cannot be mistaken for a change.
    EXPECT_EQ(decided.state, c.state);
    // An empty text is found in any string, so searching for it would pass even with an unwanted
    // conflict. Rows without one need an exact comparison.
    if (std::string(c.conflict).empty())
      EXPECT_EQ(decided.conflict, "");
    else
      EXPECT_NE(decided.conflict.find(c.conflict), std::string::npos) << decided.conflict;
  }
}

// All three have to agree: the operation, its outcome and the file. Each failing row spoils just
// one of them.
TEST(SharedQueueOutcome, OnlyASucceededVerificationOfItsOwnFileSaysASetIsProgrammed) {
  struct Case {
    const char* operation;
    const char* outcome;
    const char* file;
    bool programmed;
  } cases[] = {
      {"verify", "succeeded", "/atelier/lot/240101.PX3", true},
      {"verify", "succeeded", "C:/LOT/240101.px3", true},  // any letter case, any folder
      {"verify", "succeeded", "/atelier/lot/240102.PX3", false},
      {"verify", "verify-different", "/atelier/lot/240101.PX3", false},
      {"program", "succeeded", "/atelier/lot/240101.PX3", false},  // not verified
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.outcome + " " + c.file);
    // Only the last part of the recorded path is held against the set's file name, since each
    // bench may keep the fleet in a folder of its own.
    EXPECT_EQ(JournalSaysProgrammed(c.operation, c.outcome, c.file, "240101.PX3"), c.programmed);
  }
}

}  // namespace
}  // namespace px3::fleet

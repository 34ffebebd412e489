// The board of fleets' folders without a server: a lot's figures, its
// failures and its ports' lines from its journal's records.
#include "board/local_source.h"

#include <gtest/gtest.h>

#include <ctime>

#include "journal/journal_time.h"

namespace px3::board {
namespace {

using journal::JournalRecord;
using journal::Operation;
using journal::Outcome;

// Turns a fleet of three sets and five journal records into a board state through AddLocalLot,
// then checks the lot's figures, the failure list and the port lines. The records cover a set that
// succeeds at once, one that fails and then succeeds, and one that is never tried. They must be
// listed newest first, since the code under test takes them in the journal's order.
TEST(LocalSource, ALotFromItsJournal) {
  fleet::Fleet fleet;
  fleet.folder = "/atelier/lot";
  for (const char* serial : {"100001", "100002", "100003"})
    fleet.sets.push_back({.serial = serial, .file = std::string(serial) + ".PX3"});
  // Start and end are the same instant, and the bench is the same in each record, so the ports
  // gather under a single run.
  const auto record = [](Operation operation, const char* serial, Outcome outcome,
                         const char* started, const char* device, const char* reason = "") {
    return JournalRecord{.operation = operation,
                         .started = started,
                         .ended = started,
                         .device = device,
                         .file = std::string("/atelier/lot/") + serial + ".PX3",
                         .serial = serial,
                         .outcome = outcome,
                         .reason = reason,
                         .host = "banc1"};
  };
  // Newest first, as the journal gives them: 100001 at its first try,
  // 100002 at its second, 100003 never tried.
  const std::vector<JournalRecord> records = {
      record(Operation::kVerify, "100002", Outcome::kSucceeded, "2026-01-05T10:05:00Z", "sim:2"),
      record(Operation::kProgram, "100002", Outcome::kSucceeded, "2026-01-05T10:04:00Z", "sim:2"),
      record(Operation::kProgram, "100002", Outcome::kFailed, "2026-01-05T10:03:00Z", "sim:2",
             "<b>câble</b>"),
      record(Operation::kVerify, "100001", Outcome::kSucceeded, "2026-01-05T10:02:00Z", "sim:1"),
      record(Operation::kProgram, "100001", Outcome::kSucceeded, "2026-01-05T10:01:00Z", "sim:1"),
  };
  BoardState state{.now = 1'767'610'000, .live = false};
  AddLocalLot(fleet, records, state);
  ASSERT_EQ(state.lots.size(), 1u);
  const LotView& lot = state.lots[0];
  EXPECT_EQ(lot.id, fleet.Id());
  EXPECT_EQ(lot.name, "lot");
  EXPECT_EQ(lot.sets, 3);
  // The failed try of 100002 no longer counts once a later one succeeds, which is also why nothing
  // is left to retry.
  EXPECT_EQ(lot.programmed, 2);
  EXPECT_EQ(lot.retry, 0);
  EXPECT_EQ(lot.remaining, 1);
  EXPECT_EQ(lot.tried, 2);
  // Both tried sets end up programmed, but only 100001 did so without a failure before it.
  EXPECT_EQ(lot.firstPass, 1);
  // The oldest record gives the first time and the newest the last, whichever set or operation
  // they concern.
  EXPECT_EQ(lot.first, *journal::ParseIsoUtc("2026-01-05T10:01:00Z"));
  EXPECT_EQ(lot.last, *journal::ParseIsoUtc("2026-01-05T10:05:00Z"));
  ASSERT_EQ(state.failures.size(), 1u);
  EXPECT_EQ(state.failures[0].serial, "100002");
  // The reason keeps its markup here: the state holds plain text, and escaping is left to the
  // renderings.
  EXPECT_EQ(state.failures[0].reason, "échec : <b>câble</b>");
  EXPECT_EQ(state.failures[0].port, "sim:2");
  // One line a port, from its newest record.
  ASSERT_EQ(state.runs.size(), 1u);
  EXPECT_EQ(state.runs[0].bench, "banc1");
  ASSERT_EQ(state.runs[0].ports.size(), 2u);
  // The ports are not in the records' order: sim:1 comes first although the newest record is for
  // sim:2.
  EXPECT_EQ(state.runs[0].ports[0].name, "sim:1");
  EXPECT_EQ(state.runs[0].ports[0].serial, "100001");
  EXPECT_EQ(state.runs[0].ports[1].name, "sim:2");
  EXPECT_EQ(state.runs[0].ports[1].serial, "100002");
  // Three records name sim:2; its line shows the 10:05 verification, not the programming or the
  // failure before it.
  EXPECT_EQ(state.runs[0].ports[1].last, "vérification réussi");
}

}  // namespace
}  // namespace px3::board

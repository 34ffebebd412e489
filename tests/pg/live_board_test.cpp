// The live state of fleet runs and the board that reads it, against the
// real server: what a run publishes is read back as the board shows it,
// with the NOTIFY that wakes the board; a run that ends, one that fell
// silent; the lots' figures and failures from the queue and the journal.
#include <gtest/gtest.h>
#include <poll.h>

#include "board/board_reading.h"
#include "fleet/live_state.h"
#include "fleet/queue_schema.h"
#include "fleet/shared_queue.h"
#include "journal/pg_connection.h"
#include "journal/pg_journal.h"
#include "journal/journal_time.h"
#include "server_test_database.h"

namespace px3::board {
namespace {

class LiveBoardTest : public ServerTestDatabase {
 protected:
  void SetUp() override {
    ServerTestDatabase::SetUp();
    fleet_.folder = "/atelier/lot <b>";
    for (int i = 1; i <= 4; ++i) {
      const std::string serial = std::to_string(240100 + i);
      fleet_.sets.push_back({.serial = serial,
                             .file = serial + ".PX3",
                             .sha256 = std::string(63, 'c') + std::to_string(i)});
    }
    fleet::RegisterSharedFleet(Target(), fleet_, 3);
  }
  // Waits on `listener` for the benches' channel (the board's own wait).
  static std::vector<journal::PgNotification> AwaitNotice(journal::PgConnection& listener) {
    while (true) {
      std::vector<journal::PgNotification> got = listener.TakeNotifications();
      if (!got.empty()) return got;
      pollfd fd{.fd = listener.Socket(), .events = POLLIN, .revents = 0};
      if (poll(&fd, 1, 60'000) <= 0) return {};
    }
  }
  BoardState Read() {
    journal::PgConnection db(Target());
    return ReadBoardState(db);
  }
  // The board's state once `seen` says so, read at each notice (a round
  // may have gone before what is awaited).
  template <typename Seen>
  BoardState ReadWhen(journal::PgConnection& listener, Seen seen) {
    BoardState state = Read();
    for (int notices = 0; notices < 20 && !seen(state); ++notices) {
      if (AwaitNotice(listener).empty()) break;
      state = Read();
    }
    return state;
  }

  fleet::Fleet fleet_;
};

TEST_F(LiveBoardTest, WhatARunPublishesTheBoardReads) {
  journal::PgConnection listener(Target());
  listener.Run("LISTEN px3_board");
  const std::string bench = "banc \"<1>\"";
  {
    fleet::LivePublisher live({.conninfo = Target(),
                               .bench = bench,
                               .lot = fleet_.Id(),
                               .ports = {"sim:1", "sim:2"}});
    const auto notices = AwaitNotice(listener);  // the run's start
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].channel, "px3_board");
    EXPECT_EQ(notices[0].payload, bench);
    live.Show({.port = 1, .stage = fleet::PortStage::kProgramming, .serial = "240102",
               .percent = 40});
    const BoardState state = ReadWhen(listener, [](const BoardState& s) {
      return s.runs.size() == 1 && s.runs[0].ports.size() == 2 &&
             s.runs[0].ports[1].stage == fleet::PortStage::kProgramming;
    });
    ASSERT_EQ(state.runs.size(), 1u);
    const RunView& run = state.runs[0];
    EXPECT_EQ(run.bench, bench);
    EXPECT_EQ(run.lot, fleet_.Id());
    EXPECT_EQ(run.lotName, "lot <b>");
    EXPECT_FALSE(run.silent);
    EXPECT_EQ(run.ended, 0);
    ASSERT_EQ(run.ports.size(), 2u);
    EXPECT_EQ(run.ports[0].name, "sim:1");
    EXPECT_EQ(run.ports[0].stage, fleet::PortStage::kWaiting);
    EXPECT_EQ(run.ports[1].name, "sim:2");
    EXPECT_EQ(run.ports[1].serial, "240102");
    EXPECT_EQ(run.ports[1].percent, 40);
    live.Show({.port = 1, .stage = fleet::PortStage::kLeaving, .serial = "240102",
               .said = "poste programmé et vérifié : étiquetez-le 240102"});
  }
  // Ended: its last states and its end are on the server.
  const BoardState ended = Read();
  ASSERT_EQ(ended.runs.size(), 1u);
  EXPECT_GT(ended.runs[0].ended, 0);
  EXPECT_EQ(ended.runs[0].ports[1].stage, fleet::PortStage::kLeaving);
  EXPECT_EQ(ended.runs[0].ports[1].last, "poste programmé et vérifié : étiquetez-le 240102");
  EXPECT_EQ(ended.runs[0].ports[1].percent, -1);

  // Another run of the same bench takes its place; a silent run of another
  // bench is told.
  Admin().Execute(
      "INSERT INTO px3_board_runs (holder, bench, lot, heartbeat, heartbeat_seconds) VALUES "
      "('mort', 'banc2', $1, now() - interval '1 minute', 5)",
      {fleet_.Id()});
  { fleet::LivePublisher again({.conninfo = Target(), .bench = bench, .lot = fleet_.Id(),
                                .ports = {"sim:3"}});
    const BoardState both = ReadWhen(listener, [&](const BoardState& s) {
      return s.runs.size() == 2 && s.runs[0].bench == bench && s.runs[0].ended == 0;
    });
    ASSERT_EQ(both.runs.size(), 2u);
    EXPECT_EQ(both.runs[0].bench, bench);
    ASSERT_EQ(both.runs[0].ports.size(), 1u);
    EXPECT_EQ(both.runs[0].ports[0].name, "sim:3");
    EXPECT_EQ(both.runs[1].bench, "banc2");
    EXPECT_TRUE(both.runs[1].silent);
  }
}

TEST_F(LiveBoardTest, LotsAndFailuresFromTheQueueAndTheJournal) {
  journal::PgConnection admin = Admin();
  admin.Execute("UPDATE px3_fleet_sets SET state = 'programmed', bench = 'banc1', port = 'sim:1' "
                "WHERE serial IN ('240101', '240102')");
  admin.Execute("UPDATE px3_fleet_sets SET state = 'retry' WHERE serial = '240103'");
  const auto record = [&](const std::string& id, const std::string& operation,
                          const std::string& serial, const std::string& file,
                          const std::string& outcome, const std::string& reason,
                          const std::string& started) {
    admin.Execute(
        "INSERT INTO px3_records (uid, operation, started, ended, device, file, serial, outcome, "
        "reason, host) VALUES ($1, $2, $3, $3, 'sim:1', $4, $5, $6, $7, 'poste-a')",
        {id, operation, started, file, serial, outcome, reason});
  };
  const std::string later = "2999-01-01T10:00:0";
  // 240101 at its first try; 240102 at its second; 240103 failed twice.
  record("1", "program", "240101", "/b/lot/240101.PX3", "succeeded", "", later + "1Z");
  record("2", "verify", "240101", "/b/lot/240101.PX3", "succeeded", "", later + "2Z");
  record("3", "program", "240102", "/b/lot/240102.PX3", "failed", "<script>x</script>",
         later + "3Z");
  record("4", "program", "240102", "/b/lot/240102.PX3", "succeeded", "", later + "4Z");
  record("5", "verify", "240102", "/b/lot/240102.PX3", "succeeded", "", later + "5Z");
  record("6", "program", "240103", "/b/lot/240103.px3", "failed", "câble", later + "6Z");
  record("7", "verify", "240103", "/b/lot/240103.PX3", "verify-different", "", later + "7Z");
  // Not the lot's: another file of the serial, a time that is no time, an
  // older lot's record.
  record("8", "program", "240104", "/b/autre/AUTRE.PX3", "failed", "autre", later + "8Z");
  record("9", "program", "240104", "/b/lot/240104.PX3", "failed", "pas une date", "hier");
  record("10", "program", "240104", "/b/lot/240104.PX3", "failed", "avant", "2000-01-01T00:00:00Z");

  const BoardState state = Read();
  ASSERT_EQ(state.lots.size(), 1u);
  const LotView& lot = state.lots[0];
  EXPECT_EQ(lot.id, fleet_.Id());
  EXPECT_EQ(lot.name, "lot <b>");
  EXPECT_EQ(lot.sets, 4);
  EXPECT_EQ(lot.programmed, 2);
  EXPECT_EQ(lot.retry, 1);
  EXPECT_EQ(lot.remaining, 1);
  EXPECT_EQ(lot.tried, 3);
  EXPECT_EQ(lot.firstPass, 1);
  EXPECT_EQ(lot.first, *journal::ParseIsoUtc(later + "1Z"));
  EXPECT_EQ(lot.last, *journal::ParseIsoUtc(later + "7Z"));
  ASSERT_EQ(state.failures.size(), 3u);
  EXPECT_EQ(state.failures[0].serial, "240103");
  EXPECT_EQ(state.failures[0].operation, "vérification");
  EXPECT_EQ(state.failures[0].reason, "vérification différente");
  EXPECT_EQ(state.failures[1].reason, "échec : câble");
  EXPECT_EQ(state.failures[2].reason, "échec : <script>x</script>");
  EXPECT_EQ(state.failures[2].bench, "poste-a");
  EXPECT_EQ(state.failures[2].port, "sim:1");
  long long failed = 0;
  for (const Count& count : state.failed) failed += count.count;
  EXPECT_EQ(failed, 3);
  ASSERT_EQ(state.programmed.size(), 1u);
  EXPECT_EQ(state.programmed[0].bench, "banc1");
  EXPECT_EQ(state.programmed[0].count, 2);
  EXPECT_TRUE(state.runs.empty());

  // Records that name their bench and their lot: the bench is said, and a
  // record of the same serial and file in another lot is not this one's.
  admin.Execute("UPDATE px3_records SET bench = 'banc <2>', lot = $1 WHERE uid = '6'",
                {fleet_.Id()});
  admin.Execute("UPDATE px3_records SET lot = 'un autre lot' WHERE uid = '7'");
  const BoardState named = Read();
  ASSERT_EQ(named.failures.size(), 2u);
  EXPECT_EQ(named.failures[0].reason, "échec : câble");
  EXPECT_EQ(named.failures[0].bench, "banc <2>");
  EXPECT_EQ(named.failures[1].bench, "poste-a");
  EXPECT_EQ(named.lots[0].last, *journal::ParseIsoUtc(later + "6Z"));
}

// A database without px3's tables yet: an empty board, not a failure.
TEST_F(ServerTestDatabase, AnEmptyServerGivesAnEmptyBoard) {
  journal::PgConnection db(Target());
  const BoardState state = ReadBoardState(db);
  EXPECT_GT(state.now, 0);
  EXPECT_TRUE(state.lots.empty());
  EXPECT_TRUE(state.runs.empty());
}

}  // namespace
}  // namespace px3::board

#include "journal/conversation_journal.h"

#include <gtest/gtest.h>

#include "journal/sqlite_journal.h"
#include "scratch_dir.h"
#include "test_images.h"

namespace px3::journal {
namespace {

TEST(RecordedOutcomeOf, EachEndOfEachOperation) {
  using set::Failure;
  using set::Operation;
  using set::Result;
  struct Case {
    Operation operation;
    set::Outcome outcome;
    Outcome recorded;
    const char* reason;
  };
  const auto done = [](bool endConfirmed, bool matches, std::string copyProblem = {}) {
    set::Outcome o;
    o.endConfirmed = endConfirmed;
    o.matches = matches;
    o.copyProblem = std::move(copyProblem);
    return o;
  };
  const auto ended = [](Result result, Failure failure = Failure::kNone, std::string detail = {}) {
    set::Outcome o;
    o.result = result;
    o.failure = failure;
    o.detail = std::move(detail);
    return o;
  };
  const Case cases[] = {
      {Operation::kProgram, done(true, false), Outcome::kSucceeded, ""},
      {Operation::kProgram, done(false, false), Outcome::kEndNotConfirmed, ""},
      {Operation::kVerify, done(false, true), Outcome::kSucceeded, ""},
      {Operation::kVerify, done(false, false), Outcome::kVerifyDifferent, ""},
      {Operation::kRead, done(false, false), Outcome::kSucceeded, ""},
      {Operation::kRead, done(false, false, "lecteur non prêt"), Outcome::kSucceeded,
       "copie non écrite : lecteur non prêt"},
      {Operation::kFactory, done(false, false), Outcome::kSucceeded, ""},
      {Operation::kRead, ended(Result::kStopped), Outcome::kAbandoned, ""},
      {Operation::kProgram, ended(Result::kFailed, Failure::kRefused), Outcome::kFailed,
       "le poste a refusé la demande"},
      {Operation::kProgram, ended(Result::kFailed, Failure::kCopyNotKept, "sauvegarde impossible"),
       Outcome::kFailed, "la copie du poste n'a pas pu être écrite : sauvegarde impossible"},
      {Operation::kVerify, ended(Result::kFailed, Failure::kSilence), Outcome::kFailed,
       "le poste ne répond plus"},
  };
  for (const Case& c : cases) {
    const RecordedOutcome r = RecordedOutcomeOf(c.operation, c.outcome);
    EXPECT_EQ(r.outcome, c.recorded) << static_cast<int>(c.operation) << " " << c.reason;
    EXPECT_EQ(r.reason, c.reason);
  }
}

// The observer's calls as a factory programming with a backup makes them:
// the backup names the record as soon as it is written; the copy of the
// read after it does not replace it.
TEST(ConversationJournal, AFactoryProgrammingKeepsItsBackupFromTheStart) {
  testing::ScratchDir scratch;
  const auto file = scratch.path() / "sauvegardes" / kJournalFileName;
  Journal journal({.file = file}, {.device = "/dev/ttyUSB0"});
  ConversationJournal recorder(journal);
  recorder.SetSerial("654321");
  recorder.SetFileFolder(scratch.path() / "atelier");
  const auto newest = [&] { return SqliteJournalStore(file, JournalAccess::kList).Find({}); };

  recorder.OperationStarted(set::Operation::kConnect, "/dev/ttyUSB0", {});
  EXPECT_FALSE(std::filesystem::exists(file));  // a connection alone is not recorded
  recorder.OperationStarted(set::Operation::kFactory, "/dev/ttyUSB0", "USINE.PX3");
  const EepromImage before = testing::PatternImage(1);
  recorder.CopyKept("sauvegardes/avant.PX3", before);
  auto records = newest();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].copy, (scratch.path() / "sauvegardes/avant.PX3").string());
  EXPECT_EQ(records[0].file, (scratch.path() / "atelier/USINE.PX3").string());
  EXPECT_EQ(records[0].outcome, Outcome::kRunning);  // this px3 is still at it

  const EepromImage after = testing::PatternImage(2);
  recorder.CopyKept("sauvegardes/apres.PX3", after);
  set::Outcome outcome;
  recorder.OperationEnded({set::Operation::kFactory, "/dev/ttyUSB0", "USINE.PX3", &after, outcome});
  records = newest();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].copy, (scratch.path() / "sauvegardes/avant.PX3").string());
  EXPECT_EQ(records[0].sha256, ImageSha256(after));
  EXPECT_EQ(records[0].serial, "654321");
  EXPECT_EQ(records[0].outcome, Outcome::kSucceeded);

  // An operation started while another never ended: that one is interrupted.
  recorder.OperationStarted(set::Operation::kProgram, "/dev/ttyUSB0", "A.PX3");
  recorder.OperationStarted(set::Operation::kRead, "/dev/ttyUSB0", {});
  records = newest();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].operation, Operation::kProgram);
  EXPECT_EQ(records[1].outcome, Outcome::kInterrupted);
}

}  // namespace
}  // namespace px3::journal

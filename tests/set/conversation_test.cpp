// Conversations with the simulated set on the virtual clock: how each
// operation ends, what the set holds afterwards, what is reported on the way
// and what an observer is told; and two conversations on two threads at once.
#include "set/conversation.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "link/read_result.h"
#include "scratch_dir.h"
#include "sim/simulated_radio.h"
#include "test_images.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::testing {
namespace {

using set::Failure;
using set::Result;
using set::SetHolds;
using set::Stage;
using sim::FaultKind;
using sim::LineKind;

// Every operation an observer was told of.
struct Journal : set::ConversationObserver {
  // Owns its strings and image, since the record passes views and a pointer that need not outlive
  // the call.
  struct Entry {
    set::Operation operation;
    std::string device;
    std::string file;
    std::optional<EepromImage> image;
    set::Outcome outcome;
  };
  // Counted apart from the ends, so a test can check that each start was reported, whatever the
  // result.
  void OperationStarted(set::Operation, std::string_view, std::string_view) override { ++started; }
  // A null image in the record means that the operation had none to show, and is kept as an empty
  // optional.
  void OperationEnded(const set::OperationRecord& r) override {
    entries.push_back({r.operation, std::string(r.device), std::string(r.file),
                       r.image ? std::optional<EepromImage>(*r.image) : std::nullopt, r.outcome});
  }
  int started = 0;
  std::vector<Entry> entries;
};

// A copy keeper that keeps the copies in memory, or fails.
struct Copies {
  // The returned function refers to this object, which must outlive the operation using it.
  // `problem` is looked at on each call, so a test can make a later copy fail by setting it in
  // between. Names follow the number of copies kept: copie-1, copie-2.
  set::KeepCopy Keeper() {
    return [this](const EepromImage& image) -> set::CopyKept {
      if (!problem.empty()) return {.problem = problem};
      kept.push_back(image);
      return {.name = "copie-" + std::to_string(kept.size())};
    };
  }
  std::vector<EepromImage> kept;
  std::string problem;
};

// One simulated set, one virtual clock and one conversation for each test, made on first use. Time
// moves on the virtual clock, so the deadlines of several seconds cost no real waiting.
class ConversationTest : public ::testing::Test {
 protected:
  ConversationTest() {
    // When the link would wait for ever, the user stops it, if asked to.
    clock.AddIdleHandler([this] {
      // True tells the clock that something changed and the wait can go on. Once `stop` is set the
      // handler has nothing more to offer and returns false, so a test must clear `stop` before it
      // can act again.
      if (!stopWhenIdle || stop) return false;
      stop = true;
      return true;
    });
  }

  set::Conversation& Conversation() { return Conversation({.device = radio, .clock = clock}); }
  // The first call makes the conversation, with `extra`'s settings.
  set::Conversation& Conversation(set::ConversationSetup extra) {
    // Settings count only while no conversation exists; later calls return the existing one and
    // ignore `extra`. A test that needs other settings calls `conversation.reset()` first.
    if (!conversation) {
      // These three are set here whatever the caller passed, so each conversation of the fixture
      // obeys `stop` and reports to `journal`.
      extra.deviceName = "sim";
      extra.stopRequested = [this] { return stop; };
      extra.observer = &journal;
      conversation = std::make_unique<set::Conversation>(std::move(extra));
    }
    return *conversation;
  }
  // Lines sent by the PC in order of sending. Tests take the size before an operation and use it
  // as the index of the first new line.
  std::vector<std::string> LinesFromPc() {
    std::vector<std::string> lines;
    for (const auto& entry : radio.stats().log)
      if (entry.fromPc) lines.push_back(entry.bytes);
    return lines;
  }

  // The order of these members matters, as they are built from top to bottom: the directory before
  // the paths in it, the factory file before the radio, the clock before what runs on it.
  // `conversation` comes after the radio, clock and journal it refers to, and so is destroyed
  // before them.
  ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "USINE.PX3"};
  EepromImage factory = PatternImage(3);
  bool factoryWritten = WriteConfigFile(files.factory, factory).ok();  // before the set reads it
  VirtualClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<VirtualScheduler>(clock), files};
  bool stop = false;
  // Off by default, so that a test of deadlines or silence is not ended by a stop it did not ask
  // for.
  bool stopWhenIdle = false;
  Journal journal;
  std::unique_ptr<set::Conversation> conversation;
  const EepromImage programmed = RandomImage(7);
};

// The result depends on how far the programming got: before the records the set is untouched,
// during them partly programmed, after them programmed with or without confirmation.
TEST_F(ConversationTest, AProgrammingEndsWithWhatTheSetHolds) {
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    Result result;
    Failure failure;
    SetHolds holds;
    bool endConfirmed;
  };
  // An unanswered PROG has a time limit and fails by itself. An unanswered record has none in this
  // setup, so the wait lasts until the idle handler stops it, hence `kStopped` without a failure.
  // An unanswered FIN still counts as done, since all records were taken.
  const Case cases[] = {
      {"done", std::nullopt, Result::kDone, Failure::kNone, SetHolds::kProgrammed, true},
      {"PROG unanswered", sim::Fault{FaultKind::kNoAnswer, LineKind::kProgram}, Result::kFailed,
       Failure::kNoAnswer, SetHolds::kUntouched, false},
      {"PROG refused", sim::Fault{FaultKind::kNegativeAnswer, LineKind::kProgram}, Result::kFailed,
       Failure::kRefused, SetHolds::kUntouched, false},
      // Sent whole, so the set may have stored it, though unanswered.
      {"first record unanswered", sim::Fault{FaultKind::kNoAnswer, LineKind::kDataRecord, 1},
       Result::kStopped, Failure::kNone, SetHolds::kPartlyProgrammed, false},
      {"tenth record unanswered", sim::Fault{FaultKind::kNoAnswer, LineKind::kDataRecord, 10},
       Result::kStopped, Failure::kNone, SetHolds::kPartlyProgrammed, false},
      {"FIN unanswered", sim::Fault{FaultKind::kNoAnswer, LineKind::kEndOfProgramming},
       Result::kDone, Failure::kNone, SetHolds::kProgrammedNotConfirmed, false},
  };
  stopWhenIdle = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio.ClearFaults();
    if (c.fault) radio.AddFault(*c.fault);
    // The cases before may have left it true through the idle handler, which would stop this one
    // at once.
    stop = false;
    const set::Outcome outcome = Conversation().Program(programmed, {.file = "A.PX3"});
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.holds, c.holds);
    EXPECT_EQ(outcome.endConfirmed, c.endConfirmed);
    ASSERT_FALSE(journal.entries.empty());
    const Journal::Entry& told = journal.entries.back();
    EXPECT_EQ(told.operation, set::Operation::kProgram);
    EXPECT_EQ(told.file, "A.PX3");
    EXPECT_EQ(told.image, programmed);  // what was sent, however it ended
    EXPECT_EQ(told.outcome.holds, c.holds);
  }
  // Refused and unanswered programmings count as started too, one for each case.
  EXPECT_EQ(journal.started, static_cast<int>(std::size(cases)));
}

// The same keeper serves three reads: one complete, one with a bad record, one whose copy fails.
// It is called only for a complete image, so the count stays at 1 after the second.
TEST_F(ConversationTest, AReadGivesTheImageOnlyWhenCompleteAndKeepsItsCopy) {
  Copies copies;
  const set::Outcome read = Conversation().Read({.file = "LU.PX3", .keepCopy = copies.Keeper()});
  ASSERT_TRUE(read.done());
  EXPECT_EQ(read.read, radio.eeprom());
  EXPECT_EQ(read.holds, SetHolds::kUntouched);
  ASSERT_EQ(copies.kept.size(), 1u);
  EXPECT_EQ(copies.kept[0], radio.eeprom());
  EXPECT_EQ(read.copy, "copie-1");
  EXPECT_EQ(journal.entries.back().image, radio.eeprom());

  radio.AddFault({FaultKind::kBadChecksum, LineKind::kReadRecord, 4});
  const set::Outcome failed = Conversation().Read({.keepCopy = copies.Keeper()});
  EXPECT_EQ(failed.result, Result::kFailed);
  EXPECT_EQ(failed.failure, Failure::kBadRecord);
  EXPECT_FALSE(failed.read);
  EXPECT_EQ(copies.kept.size(), 1u);
  // The observer is not given a partial image either.
  EXPECT_FALSE(journal.entries.back().image);

  // A copy that cannot be written leaves the read done, and says why.
  radio.ClearFaults();
  // The copy comes after the read, so its failure costs nothing already obtained. A backup that
  // cannot be kept is treated otherwise: it prevents the programming.
  copies.problem = "disque plein";
  const set::Outcome uncopied = Conversation().Read({.keepCopy = copies.Keeper()});
  EXPECT_TRUE(uncopied.done());
  EXPECT_EQ(uncopied.copyProblem, "disque plein");
}

// A difference is an answer, not a failure: `done()` stays true and `matches` carries the verdict.
TEST_F(ConversationTest, AVerificationComparesTheProgrammedBytes) {
  ASSERT_TRUE(Conversation().Program(programmed).done());
  EXPECT_TRUE(Conversation().Verify(programmed, {.file = "A.PX3"}).matches);
  EepromImage outside = programmed;
  outside[3] ^= 0xFF;  // never programmed
  EXPECT_TRUE(Conversation().Verify(outside).matches);
  EepromImage inside = programmed;
  // One bit in one programmed byte is enough for a mismatch.
  inside[100] ^= 0x01;
  const set::Outcome different = Conversation().Verify(inside);
  EXPECT_TRUE(different.done());
  EXPECT_FALSE(different.matches);
  // What was read is returned even when it differs, and shows that the set still holds the image
  // sent at the start.
  EXPECT_TRUE(ProgrammedBytesMatch(*different.read, programmed));
}

TEST_F(ConversationTest, ABackupComesFirstAndNothingIsSentWithoutIt) {
  Copies copies;
  // Taken before the programming, as the backup must show the old contents and not the new ones.
  const EepromImage before = radio.eeprom();
  const set::Outcome outcome =
      Conversation().Program(programmed, {.backupFirst = copies.Keeper()});
  ASSERT_TRUE(outcome.done());
  EXPECT_EQ(outcome.backup, "copie-1");
  ASSERT_EQ(copies.kept.size(), 1u);
  EXPECT_EQ(copies.kept[0], before);
  EXPECT_EQ(journal.entries.back().outcome.backup, "copie-1");

  copies.problem = "permission refusée";
  radio.ClearFaults();
  // The log keeps the lines of the first programming, so the new ones are found by position.
  const std::size_t linesBefore = LinesFromPc().size();
  const set::Outcome refused = Conversation().RestoreFactory({.backupFirst = copies.Keeper()});
  EXPECT_EQ(refused.result, Result::kFailed);
  EXPECT_EQ(refused.failure, Failure::kCopyNotKept);
  EXPECT_EQ(refused.detail, "permission refusée");
  EXPECT_EQ(refused.holds, SetHolds::kUntouched);
  const std::vector<std::string> lines = LinesFromPc();
  ASSERT_GT(lines.size(), linesBefore);
  EXPECT_EQ(lines[linesBefore], "S0LECTURE");  // the backup read, and no PROGDEF
  // Counted over the whole log, which works because the first operation sends PROG and not
  // PROGDEF.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "S0PROGDEF"), 0);
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), programmed));
}

// A read that does not bring every byte of the set, each once, is no
// image of it: no read, no copy, no backup, nothing programmed after it;
// the outcome says what was missed. A verification compares what came.
TEST_F(ConversationTest, AnIncompleteReadGivesNothingAndSaysWhatItMissed) {
  struct Case {
    const char* what;
    sim::Fault fault;
    Failure failure;
    ReadResult readEnd;
    const char* detail;
  };
  // Records carry 16 bytes from B600 on, so the third covers B620 to B62F. An end before the first
  // leaves the whole range B600 to B7FD, 0x1FE = 510 bytes. In the last case the second record
  // claims the address of the first with other values: that is a conflict and a bad record, not a
  // gap.
  const Case cases[] = {
      {"a record skipped", {FaultKind::kSkippedRecord, LineKind::kReadRecord, 3}, Failure::kIncompleteRead,
       {.end = ReadEnd::kBytesMissing, .firstMissing = {0xB620, 0xB62F}, .missingBytes = 16},
       "lecture incomplète : adresses B620 à B62F non reçues"},
      {"an end first", {FaultKind::kEarlyEnd, LineKind::kReadRecord, 1}, Failure::kIncompleteRead,
       {.end = ReadEnd::kBytesMissing, .firstMissing = {0xB600, 0xB7FD}, .missingBytes = 510},
       "lecture incomplète : adresses B600 à B7FD non reçues"},
      {"a record at another address", {FaultKind::kOutsideAddress, LineKind::kReadRecord, 2, 0xB600},
       Failure::kBadRecord, {.end = ReadEnd::kConflict, .address = 0xB600},
       "lecture refusée : adresse B600 reçue deux fois avec des valeurs différentes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Copies copies;
    radio.ClearFaults();
    radio.AddFault(c.fault);
    const set::Outcome read = Conversation().Read({.keepCopy = copies.Keeper()});
    EXPECT_EQ(read.result, Result::kFailed);
    EXPECT_EQ(read.failure, c.failure);
    EXPECT_EQ(read.readEnd, c.readEnd);
    EXPECT_EQ(read.detail, c.detail);
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(copies.kept.empty());

    // The fault is set afresh so that the backup read meets it too, just as the plain read did.
    radio.ClearFaults();
    radio.AddFault(c.fault);
    const EepromImage before = radio.eeprom();
    const std::size_t linesBefore = LinesFromPc().size();
    const set::Outcome backedUp = Conversation().Program(programmed, {.backupFirst = copies.Keeper()});
    EXPECT_EQ(backedUp.failure, c.failure);
    EXPECT_EQ(backedUp.holds, SetHolds::kUntouched);
    EXPECT_TRUE(copies.kept.empty());
    const std::vector<std::string> lines = LinesFromPc();
    // Compares whole lines, from the position noted before this operation. The backup read failed,
    // so the command that opens a programming must not appear.
    EXPECT_EQ(std::count(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(), "S0PROG"), 0);
    EXPECT_EQ(radio.eeprom(), before);
  }

  ASSERT_TRUE(Conversation().Program(programmed).done());
  radio.ClearFaults();
  // Unlike a plain read, a verification with a gap is done: it reports no match and gives no
  // image, and `readEnd` tells a gap from a real difference.
  radio.AddFault({FaultKind::kSkippedRecord, LineKind::kReadRecord, 3});
  const set::Outcome verified = Conversation().Verify(programmed);
  EXPECT_TRUE(verified.done());
  EXPECT_FALSE(verified.matches);
  EXPECT_FALSE(verified.read);
  EXPECT_EQ(verified.readEnd.end, ReadEnd::kBytesMissing);
}

// The set is programmed first, so that finding the factory contents afterwards proves the restore
// and not the initial state.
TEST_F(ConversationTest, AFactoryRestoreReadsTheSetAfterwards) {
  ASSERT_TRUE(Conversation().Program(programmed).done());
  Copies copies;
  const set::Outcome restored =
      Conversation().RestoreFactory({.file = "USINE_LU.PX3", .keepCopy = copies.Keeper()});
  ASSERT_TRUE(restored.done());
  EXPECT_EQ(restored.holds, SetHolds::kFactoryRestored);
  // Compared on the programmed bytes only, the others being outside what a restore has to
  // reproduce.
  EXPECT_TRUE(ProgrammedBytesMatch(*restored.read, factory));
  EXPECT_EQ(copies.kept, std::vector<EepromImage>{*restored.read});

  // The request went out but nothing confirms it, so the set may or may not have restored itself.
  // `kFactoryRequested` says just that, and no read follows.
  radio.AddFault({FaultKind::kNoAnswer, LineKind::kFactory});
  const set::Outcome unanswered = Conversation().RestoreFactory();
  EXPECT_EQ(unanswered.result, Result::kFailed);
  EXPECT_EQ(unanswered.failure, Failure::kNoAnswer);
  EXPECT_EQ(unanswered.holds, SetHolds::kFactoryRequested);
  EXPECT_FALSE(unanswered.read);
}

// The fault stays in place for both the deadline and the stop, so neither connection can succeed
// on its own.
TEST_F(ConversationTest, TheConnectionEndsByItsDeadlineOrTheStop) {
  radio.AddFault({FaultKind::kNoAnswer, LineKind::kIdentification});
  Clock::Ms start = clock.Now();
  EXPECT_EQ(Conversation().Connect(2000).result, Result::kTimedOut);
  // The end may come up to 500 ms late but not early.
  EXPECT_GE(clock.Now() - start, 2000);
  EXPECT_LT(clock.Now() - start, 2500);

  start = clock.Now();
  // `Connect()` gets no limit here, so the stop at 700 ms is what ends it, and it must be noticed
  // within 300 ms.
  clock.ScheduleAt(start + 700, [this] { stop = true; });
  EXPECT_EQ(Conversation().Connect().result, Result::kStopped);
  EXPECT_LT(clock.Now() - start, 1000);

  radio.ClearFaults();
  stop = false;
  EXPECT_TRUE(Conversation().Connect(2000).done());
  EXPECT_EQ(journal.entries.back().operation, set::Operation::kConnect);
  EXPECT_EQ(journal.entries.back().device, "sim");
}

TEST_F(ConversationTest, ASilentSetFailsATransferOnceTheLimitIsReached) {
  // Called for its effect: this first call fixes the silence limit for the rest of the test. The
  // delay of 2000 below stays under the 3000 allowed, and the limit applies to each silence, not
  // to the total time.
  Conversation({.device = radio, .clock = clock, .silenceLimit = 3000});
  // A set that answers, however slowly, is not silent.
  radio.AddFault({FaultKind::kLateAnswer, LineKind::kDataRecord, 0, 2000});
  EXPECT_TRUE(Conversation().Program(programmed).done());

  struct Case {
    const char* what;
    sim::Fault fault;
  };
  // Two ways to be silent: no answer to a record that was sent, and a line that does not let the
  // record out. Both outlast the limit.
  const Case cases[] = {
      {"a record unanswered", {FaultKind::kNoAnswer, LineKind::kDataRecord, 5}},
      {"CTS held off", {FaultKind::kCtsDropReceiving, LineKind::kDataRecord, 2, 10, 100'000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio.ClearFaults();
    radio.AddFault(c.fault);
    const set::Outcome outcome = Conversation().Program(programmed);
    EXPECT_EQ(outcome.result, Result::kFailed);
    // Without a limit the same unanswered record waits for the user's stop. With one the operation
    // fails by itself, and the records already taken leave the set partly programmed.
    EXPECT_EQ(outcome.failure, Failure::kSilence);
    EXPECT_EQ(outcome.holds, SetHolds::kPartlyProgrammed);
  }
}

TEST_F(ConversationTest, AStopEndsTheFinalWaitsOnlyWhenAsked) {
  radio.AddFault({FaultKind::kNoAnswer, LineKind::kEndOfProgramming});
  // The stop comes once every record is taken: during the wait for "FIN".
  const auto stopAtTheEnd = [this](const set::Progress& p) {
    // True once the last byte is reported, when FIN is the only answer still awaited.
    if (p.stage == Stage::kProgramming && p.done == p.total) stop = true;
  };
  // By default the stop is ignored at this point: all data is in the set, so the operation runs
  // its final wait to the end and counts as done.
  const set::Outcome waited = Conversation().Program(programmed, {.progress = stopAtTheEnd});
  EXPECT_TRUE(waited.done());
  EXPECT_EQ(waited.holds, SetHolds::kProgrammedNotConfirmed);

  // Needed because an existing conversation would ignore the new setting. The fault on FIN remains
  // in force.
  conversation.reset();
  Conversation({.device = radio, .clock = clock, .stopEndsFinalWaits = true});
  // Still true from the first programming; left so, it would stop the second before its final
  // wait.
  stop = false;
  Clock::Ms ended = 0;
  // `ended` is overwritten by each report and finally holds the time of the last one, from which
  // the delay of the stop is measured.
  const set::Outcome stopped = Conversation().Program(programmed, {.progress = [&](const set::Progress& p) {
    stopAtTheEnd(p);
    ended = clock.Now();
  }});
  EXPECT_EQ(stopped.result, Result::kStopped);
  EXPECT_EQ(stopped.holds, SetHolds::kProgrammedNotConfirmed);
  EXPECT_LT(clock.Now() - ended, 1000);
}

// Asking for a backup gives two stages in one operation, so the change between them can be checked
// as well.
TEST_F(ConversationTest, ProgressGoesStageByStageUpToTheWhole) {
  std::vector<set::Progress> reports;
  Copies copies;
  ASSERT_TRUE(Conversation()
                  .Program(programmed, {.progress = [&](const set::Progress& p) { reports.push_back(p); },
                                        .backupFirst = copies.Keeper()})
                  .done());
  std::vector<Stage> stages;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const set::Progress& p = reports[i];
    EXPECT_EQ(p.total, kProgrammedByteCount);
    // A stage is listed when it differs from the one before, so going back to an earlier stage
    // would show as a third element. The first report enters here because `stages` is empty, which
    // keeps `reports[i - 1]` in range.
    if (stages.empty() || stages.back() != p.stage) {
      stages.push_back(p.stage);
      EXPECT_EQ(p.done, 0u);
    } else {
      EXPECT_GE(p.done, reports[i - 1].done);
    }
  }
  EXPECT_EQ(stages, (std::vector<Stage>{Stage::kBackup, Stage::kProgramming}));
  EXPECT_EQ(reports.back().percent(), 100);
}

// Two sets, each on its own line and clock, programmed and verified from two
// threads at the same moment: each holds its own image and each
// conversation reports only its own.
TEST(TwoConversations, ProgramTwoSetsAtOnce) {
  // Everything one conversation touches, so that the threads share no set, clock or journal. As in
  // the fixture, the directory and the clock must come before the radio built from them.
  struct Bench {
    explicit Bench(unsigned seed) : image(RandomImage(seed)) {}
    ScratchDir scratch;
    VirtualClock clock;
    sim::SimulatedRadio radio{clock, std::make_unique<VirtualScheduler>(clock),
                              {scratch.path() / "RADIO.SIM", scratch.path() / "USINE.PX3"}};
    EepromImage image;
    Journal journal;
    std::vector<std::thread::id> reportedOn;
    set::Outcome programmed, verified;
  };
  Bench first(11), second(12);
  // Holds both threads until each has its conversation, so that the operations overlap instead of
  // running one after the other.
  std::latch ready(2);
  const auto run = [&ready](Bench& bench, const char* name) {
    set::Conversation conversation(set::ConversationSetup{
        .device = bench.radio, .clock = bench.clock, .deviceName = name, .observer = &bench.journal});
    const auto progress = [&bench](const set::Progress&) {
      bench.reportedOn.push_back(std::this_thread::get_id());
    };
    ready.arrive_and_wait();
    // The assertions all run in the main thread. An early return leaves fewer than three journal
    // entries, which the checks below report.
    if (!conversation.Connect(5000).done()) return;
    bench.programmed = conversation.Program(bench.image, {.progress = progress});
    bench.verified = conversation.Verify(bench.image, {.progress = progress});
  };
  std::thread a(run, std::ref(first), "premier");
  std::thread b(run, std::ref(second), "second");
  // Taken before the joins, as a joined thread no longer has an id.
  const std::thread::id idA = a.get_id(), idB = b.get_id();
  // Both joins come before any result is read: nothing else orders the threads' writes before
  // these reads.
  a.join();
  b.join();

  for (auto [bench, id, name] : {std::tuple{&first, idA, "premier"}, std::tuple{&second, idB, "second"}}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(bench->programmed.endConfirmed);
    EXPECT_TRUE(bench->verified.matches);
    EXPECT_TRUE(ProgrammedBytesMatch(bench->radio.eeprom(), bench->image));
    ASSERT_FALSE(bench->reportedOn.empty());
    // All reports came on the thread that called the operation, so a progress callback needs no
    // lock for data of that thread.
    EXPECT_EQ(std::count(bench->reportedOn.begin(), bench->reportedOn.end(), id),
              static_cast<long>(bench->reportedOn.size()));
    // One entry each for connecting, programming and verifying, under the name given to this
    // conversation.
    ASSERT_EQ(bench->journal.entries.size(), 3u);
    for (const Journal::Entry& entry : bench->journal.entries) EXPECT_EQ(entry.device, name);
  }
  // The seeds 11 and 12 give different images. Were they equal, the checks above would pass even
  // with the sets mixed up.
  EXPECT_FALSE(ProgrammedBytesMatch(first.radio.eeprom(), second.radio.eeprom()));
}

}  // namespace
}  // namespace px3::testing

#include "cli/set_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "image/config_file.h"
#include "journal/conversation_journal.h"
#include "journal/sqlite_journal.h"
#include "link/programmed_bytes.h"
#include "scratch_dir.h"
#include "sim/simulated_radio.h"
#include "test_images.h"
#include "virtual_clock.h"
#include "virtual_scheduler.h"

namespace px3::cli {
namespace {

// A read into the file `path`.
int ReadInto(SetLine& line, const std::filesystem::path& path, const TransferOptions& options,
             CommandStreams streams) {
  OutputFile out(path.string(), streams.out);
  return ReadCommand(line, out, options, streams);
}

// The commands against the simulated set on the virtual clock. The set's
// factory programming is a pattern image; the file programmed is the
// shipped factory configuration.
class SetCommandsTest : public ::testing::Test {
 protected:
  SetCommandsTest() {
    scratch.CopyDataFile("PROGDEF.PX3");
    options.backupFolder = scratch.path() / "sauvegardes";
    options.now = [] { return std::time_t{1'766'400'000}; };
  }

  int Run(const std::function<int(SetLine&, CommandStreams)>& command) {
    SetLine line{&radio, {}, clock, [this] { return stop; }, "sim", observer};
    err.str({});
    return command(line, {out, err});
  }
  EepromImage FileImage(const std::filesystem::path& path) {
    EepromImage image{};
    EXPECT_TRUE(ReadConfigFile(path, image).ok()) << path;
    return image;
  }
  std::filesystem::path File(const char* name) { return scratch.path() / name; }

  testing::ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "USINE.PX3"};
  EepromImage setFactory = testing::PatternImage(3);
  // Before the set is made, which reads it.
  bool factoryWritten = WriteConfigFile(files.factory, setFactory).ok();
  testing::VirtualClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<testing::VirtualScheduler>(clock), files};
  TransferOptions options;
  bool stop = false;
  set::ConversationObserver* observer = nullptr;
  std::ostringstream out, err;
};

TEST_F(SetCommandsTest, ProgramBacksTheSetUpProgramsAndVerifiesIt) {
  const auto program = [&](SetLine& l, CommandStreams s) {
    return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
  };
  EXPECT_EQ(Run(program), kSuccess) << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), FileImage(File("PROGDEF.PX3"))));
  const auto backup = File("sauvegardes") / "20251222-104000.PX3";
  ASSERT_TRUE(std::filesystem::exists(backup)) << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), setFactory));
  EXPECT_NE(err.str().find("vérification réussie"), std::string::npos);

  // A second programming keeps the first backup and adds one.
  EXPECT_EQ(Run(program), kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), setFactory));
  EXPECT_TRUE(std::filesystem::exists(File("sauvegardes") / "20251222-104000-2.PX3"));
}

TEST_F(SetCommandsTest, ProgramWithoutBackupReadsNothingFirst) {
  options.backupFirst = false;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_FALSE(std::filesystem::exists(File("sauvegardes")));
}

TEST_F(SetCommandsTest, VerifySaysWhetherTheSetHoldsTheFile) {
  const auto verify = [&](const char* name) {
    return Run([&](SetLine& l, CommandStreams s) { return VerifyCommand(l, File(name), options, s); });
  };
  EXPECT_EQ(verify("PROGDEF.PX3"), kNotVerified);
  EXPECT_NE(err.str().find("ne correspond pas"), std::string::npos);
  options.backupFirst = false;
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_EQ(verify("PROGDEF.PX3"), kSuccess) << err.str();
}

TEST_F(SetCommandsTest, ReadAndFactorySaveWhatTheSetHolds) {
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              options.backupFirst = false;
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  OutputFile read(File("LU.PX3"), out);
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadCommand(l, read, options, s); }),
            kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("LU.PX3")), FileImage(File("PROGDEF.PX3"))));

  OutputFile factoryRead(File("USINE_LU.PX3"), out);
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return FactoryCommand(l, &factoryRead, options, s);
            }),
            kSuccess)
      << err.str();
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), setFactory));
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("USINE_LU.PX3")), setFactory));
}

TEST_F(SetCommandsTest, ASilentSetAStopAndNoLineEndWithTheLinkStatus) {
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kIdentification});
  options.connectTimeout = 2000;
  OutputFile readOut(File("LU.PX3"), out);
  const auto read = [&](SetLine& l, CommandStreams s) { return ReadCommand(l, readOut, options, s); };
  const Clock::Ms start = clock.Now();
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("n'a pas répondu en 2 s"), std::string::npos) << err.str();
  EXPECT_GE(clock.Now() - start, 2000);
  EXPECT_LT(clock.Now() - start, 2500);

  radio.ClearFaults();
  stop = true;
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("abandon"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(File("LU.PX3")));

  SetLine none{nullptr, "port série absent", clock, [] { return false; }};
  EXPECT_EQ(ReadCommand(none, readOut, options, {out, err}), kLinkFailed);
  EXPECT_NE(err.str().find("port série absent"), std::string::npos);
}

TEST_F(SetCommandsTest, AnUnreadableFileIsRefusedBeforeTheSetIsTouched) {
  scratch.WriteFile("COURT.PX3", "1\r\n2\r\n");
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("COURT.PX3"), options, s);
            }),
            kUnreadable);
  EXPECT_NE(err.str().find("fichier illisible"), std::string::npos);
  EXPECT_TRUE(radio.stats().log.empty());
}

// Every operation leaves its record: which operation, how it ended, which
// file and image, the backup, the set's type and serial number.
class SetCommandsJournalTest : public SetCommandsTest {
 protected:
  SetCommandsJournalTest() {
    observer = &recorder;
    recorder.SetSerial("123456");
  }
  std::vector<journal::JournalRecord> Records() {
    journal::SqliteJournalStore store(journalFile, journal::JournalAccess::kList);
    return store.Find({});
  }
  // The newest record of `operation`.
  journal::JournalRecord Newest(journal::Operation operation) {
    for (const journal::JournalRecord& r : Records())
      if (r.operation == operation) return r;
    ADD_FAILURE() << "no record of " << journal::OperationText(operation);
    return {};
  }

  std::filesystem::path journalFile = scratch.path() / "sauvegardes" / journal::kJournalFileName;
  std::vector<std::string> problems;
  journal::Journal journal{
      {.file = journalFile,
       .report = [this](const journal::JournalProblem& p) { problems.push_back(p.Text()); },
       .now = [] { return std::time_t{1'766'400'000}; }},
      {.device = "sim", .deviceById = "", .version = "1.0.0", .login = "tech", .host = "etabli"}};
  journal::ConversationJournal recorder{journal};
};

TEST_F(SetCommandsJournalTest, EachOperationAndOutcomeIsRecorded) {
  const auto program = [&](SetLine& l, CommandStreams s) {
    return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
  };
  const auto verify = [&](SetLine& l, CommandStreams s) {
    return VerifyCommand(l, File("PROGDEF.PX3"), options, s);
  };
  const auto read = [&](SetLine& l, CommandStreams s) {
    OutputFile readOut(File("LU.PX3"), s.out);
    return ReadCommand(l, readOut, options, s);
  };
  const auto factory = [&](SetLine& l, CommandStreams s) {
    OutputFile factoryOut(File("USINE_LU.PX3"), s.out);
    return FactoryCommand(l, &factoryOut, options, s);
  };
  using journal::Operation;
  using journal::Outcome;
  struct Case {
    const char* what;
    std::function<int(SetLine&, CommandStreams)> command;
    std::vector<sim::Fault> faults;
    bool stop;
    Operation operation;
    Outcome outcome;
    const char* reason;
  };
  const Case cases[] = {
      {"verify before programming", verify, {}, false, Operation::kVerify,
       Outcome::kVerifyDifferent, ""},
      {"program", program, {}, false, Operation::kProgram, Outcome::kSucceeded, ""},
      {"the verification after it", program, {}, false, Operation::kVerify, Outcome::kSucceeded,
       ""},
      {"verify", verify, {}, false, Operation::kVerify, Outcome::kSucceeded, ""},
      {"read", read, {}, false, Operation::kRead, Outcome::kSucceeded, ""},
      {"factory", factory, {}, false, Operation::kFactory, Outcome::kSucceeded, ""},
      {"PROG refused", program,
       {{.kind = sim::FaultKind::kNegativeAnswer, .line = sim::LineKind::kProgram}}, false,
       Operation::kProgram, Outcome::kFailed, "le poste a refusé la demande"},
      {"end of programming unanswered", program,
       {{.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kEndOfProgramming}}, false,
       Operation::kProgram, Outcome::kEndNotConfirmed, ""},
      {"a read that never ends", read,
       {{.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kRead}}, false,
       Operation::kRead, Outcome::kFailed, "le poste n'a pas répondu"},
      {"a factory request unanswered", factory,
       {{.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kFactory}}, false,
       Operation::kFactory, Outcome::kFailed, "le poste n'a pas répondu"},
  };
  for (const Case& c : cases) {
    radio.ClearFaults();
    for (const sim::Fault& f : c.faults) radio.AddFault(f);
    Run(c.command);
    const journal::JournalRecord r = Newest(c.operation);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << " " << err.str();
    EXPECT_EQ(r.reason, c.reason) << c.what;
    EXPECT_EQ(r.serial, "123456") << c.what;
    EXPECT_EQ(r.device, "sim") << c.what;
    EXPECT_EQ(r.started, "2025-12-22T10:40:00Z") << c.what;
    EXPECT_EQ(r.ended, "2025-12-22T10:40:00Z") << c.what;
  }
  EXPECT_TRUE(problems.empty());
}

// Esc or Ctrl-C once the set answered is an abandoned operation; a set
// that never answers the connection was asked nothing, and nothing is
// recorded.
TEST_F(SetCommandsJournalTest, AStopIsAbandonedAndAnUnansweredConnectionIsNotRecorded) {
  // The stop comes once the read has begun.
  struct StopAtRead : set::ConversationObserver {
    journal::ConversationJournal& inner;
    bool& stop;
    StopAtRead(journal::ConversationJournal& i, bool& s) : inner(i), stop(s) {}
    void OperationStarted(set::Operation o, std::string_view d, std::string_view f) override {
      inner.OperationStarted(o, d, f);
      if (o == set::Operation::kRead) stop = true;
    }
    void OperationEnded(const set::OperationRecord& r) override { inner.OperationEnded(r); }
  } stopper(recorder, stop);
  observer = &stopper;
  Run([&](SetLine& l, CommandStreams s) {
    OutputFile readOut(File("LU.PX3"), s.out);
    return ReadCommand(l, readOut, options, s);
  });
  EXPECT_EQ(Newest(journal::Operation::kRead).outcome, journal::Outcome::kAbandoned);

  stop = false;
  const std::size_t before = Records().size();
  radio.ClearFaults();
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kIdentification});
  options.connectTimeout = 2000;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadInto(l, File("LU.PX3"), options, s); }),
            kLinkFailed);
  EXPECT_EQ(Records().size(), before);
}

TEST_F(SetCommandsJournalTest, AProgrammingRecordsItsFileHashBackupAndSetType) {
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  const journal::JournalRecord r = Newest(journal::Operation::kProgram);
  EXPECT_EQ(r.file, File("PROGDEF.PX3").string());
  EXPECT_EQ(r.sha256, journal::ImageSha256(FileImage(File("PROGDEF.PX3"))));
  EXPECT_EQ(r.copy, (File("sauvegardes") / "20251222-104000.PX3").string());
  // The type of the set as the backup read it.
  EXPECT_EQ(r.setType, journal::SetTypeName(setFactory));

  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadInto(l, File("LU.PX3"), options, s); }),
            kSuccess);
  const journal::JournalRecord read = Newest(journal::Operation::kRead);
  EXPECT_EQ(read.file, File("LU.PX3").string());
  // The hash sha256sum gives for the copy written.
  EXPECT_EQ(read.sha256, journal::ImageSha256(FileImage(File("LU.PX3"))));
  EXPECT_EQ(read.setType, journal::SetTypeName(FileImage(File("PROGDEF.PX3"))));
}

TEST_F(SetCommandsJournalTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheWorkGoesOn) {
  std::filesystem::create_directories(journalFile.parent_path());
  scratch.WriteFile("sauvegardes/journal.sqlite", "pas une base\n");
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), FileImage(File("PROGDEF.PX3"))));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "journal non écrit : " + journalFile.string() +
                             " : ce n'est pas un journal de px3 (fichier endommagé ou d'un autre "
                             "programme)");
  EXPECT_EQ(scratch.ReadFile("sauvegardes/journal.sqlite"), "pas une base\n");
}

}  // namespace
}  // namespace px3::cli

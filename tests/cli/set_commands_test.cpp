/*
 * Runs the program, read, verify and factory commands against a simulated radio on a virtual
 * clock, and checks the exit status, the messages, the files left on disk and the bytes the radio
 * then holds. A test sets the options, adds faults to the radio and hands a command to Run, which
 * makes a line to the radio for that one call. The radio's memory and log, the options and the
 * scratch folder last for the whole test, so a later command meets what an earlier one left, and
 * the order of the steps matters. A second fixture puts a journal behind the line as its observer,
 * and its tests read the records back from the journal file.
 */
#include "cli/commands/set_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "image/config_file.h"
#include "journal/conversation_journal.h"
#include "journal/sqlite_journal.h"
#include "link/programmed_bytes.h"
#include "scratch_dir.h"
#include "sim/simulated_radio.h"
#include "test_images.h"
#include "unprivileged.h"
#include "platform/files/atomic_file.h"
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

// Messages as one text: the lines a message was cut into (within 80
// columns, the next ones indented by six blanks) joined back.
std::string Joined(std::string text) {
  // The pattern is seven characters, a line end and six blanks, and one blank takes their place:
  // "dans\n      /tmp" becomes "dans /tmp". The search goes on from the same position, which now
  // holds a blank and so cannot match again. Messages that hold a long path need this before a
  // search, as the cut may fall anywhere in the expected text.
  for (std::size_t at = text.find("\n      "); at != std::string::npos; at = text.find("\n      ", at))
    text.replace(at, 7, " ");
  return text;
}

// A factory restore whose read goes into the file `path`.
int FactoryInto(SetLine& line, const std::filesystem::path& path, const TransferOptions& options,
                CommandStreams streams) {
  OutputFile out(path.string(), streams.out);
  return FactoryCommand(line, &out, options, streams);
}

// The commands against the simulated set on the virtual clock. The set's
// factory programming is a pattern image; the file programmed is the
// shipped factory configuration.
class SetCommandsTest : public ::testing::Test {
 protected:
  SetCommandsTest() {
    // The tests program this file and also compare with it, so they work on a copy in the scratch
    // folder.
    scratch.CopyDataFile("PROGDEF.PX3");
    // The folder is only named here, not created. Tests that expect no backup rely on this when
    // they check that it does not exist.
    options.backupFolder = scratch.path() / "sauvegardes";
    // A fixed time makes the backup names predictable: this value gives 20251222-104000. Two
    // copies in one test therefore ask for the same name, and the second gets the suffix -2.
    options.now = [] { return std::time_t{1'766'400'000}; };
    // When the link would wait for ever, the user stops it, if asked to.
    clock.AddIdleHandler([this] {
      // Gives true only on the call that raises the flag. With the flag already up, or in a test
      // that did not ask for a stop, it reports that it did nothing.
      if (!stopWhenIdle || stop) return false;
      stop = true;
      return true;
    });
  }

  // Makes a new line for each command, while the radio and the clock behind it go on from one call
  // to the next. The stop function reads the fixture's flag at each call, so a flag raised in the
  // middle of a command is seen. The observer is taken as it stands at the call, so a test must
  // set it beforehand.
  int Run(const std::function<int(SetLine&, CommandStreams)>& command) {
    SetLine line{&radio, {}, clock, [this] { return stop; }, "sim", observer};
    // Only the error text is emptied, so that a search after Run finds the messages of the last
    // command and not those of an earlier one. What went to `out` stays.
    err.str({});
    return command(line, {out, err});
  }
  EepromImage FileImage(const std::filesystem::path& path) {
    // A failed read is reported as a test failure with the path, but the image is still returned,
    // so the caller's comparison runs on whatever it then holds.
    EepromImage image{};
    EXPECT_TRUE(ReadConfigFile(path, image).ok()) << path;
    return image;
  }
  std::filesystem::path File(const char* name) { return scratch.path() / name; }

  // The order of these members is the order in which they are made: the folder comes before the
  // paths in it, the factory image before the file written from it, and that file and the clock
  // before the radio. Moving the radio up would make it use members that do not exist yet.
  testing::ScratchDir scratch;
  sim::RadioFiles files{scratch.path() / "RADIO.SIM", scratch.path() / "USINE.PX3"};
  EepromImage setFactory = testing::PatternImage(3);
  // Before the set is made, which reads it.
  bool factoryWritten = WriteConfigFile(files.factory, setFactory).ok();
  testing::VirtualClock clock;
  sim::SimulatedRadio radio{clock, std::make_unique<testing::VirtualScheduler>(clock), files};
  TransferOptions options;
  bool stop = false;
  bool stopWhenIdle = false;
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
  // The backup must hold the factory pattern, that is, what the set had before the programming. A
  // copy taken afterwards would match PROGDEF.PX3 instead.
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), setFactory));
  EXPECT_NE(err.str().find("vérification réussie"), std::string::npos);

  // A second programming keeps the first backup and adds one.
  EXPECT_EQ(Run(program), kSuccess);
  // The set now holds PROGDEF.PX3, so a second backup written over the first would lose the
  // factory pattern. Both copies ask for the same name because the time is fixed, and the second
  // one must move to the -2 name.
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
  // The set still holds its factory pattern, so the file must differ. The same check after the
  // programming must succeed, which shows that the answer follows the contents of the set.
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
              // The options are shared with the rest of the test, so this also turns the backup
              // off for the read and the factory restore below.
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
  // Two separate checks: the radio itself went back to its factory image, and the file holds what
  // was read after the restore. If the read had come before it, the file would match PROGDEF.PX3.
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), setFactory));
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("USINE_LU.PX3")), setFactory));
}

TEST_F(SetCommandsTest, ASilentSetAStopAndNoLineEndWithTheLinkStatus) {
  // With the identification unanswered, the connection can only end by its time limit. The limit
  // is in milliseconds, so 2000 appears as "2 s" in the message.
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kIdentification});
  options.connectTimeout = 2000;
  OutputFile readOut(File("LU.PX3"), out);
  const auto read = [&](SetLine& l, CommandStreams s) { return ReadCommand(l, readOut, options, s); };
  const Clock::Ms start = clock.Now();
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("n'a pas répondu en 2 s"), std::string::npos) << err.str();
  // The wait is measured on the virtual clock. It must last the full limit, and the 500 ms above
  // it leave room for the steps of the exchange without accepting a second attempt of the same
  // length.
  EXPECT_GE(clock.Now() - start, 2000);
  EXPECT_LT(clock.Now() - start, 2500);

  radio.ClearFaults();
  // The flag is up before the command starts, and the faults are gone, so the set would answer:
  // only the stop can make this read fail.
  stop = true;
  EXPECT_EQ(Run(read), kLinkFailed);
  EXPECT_NE(err.str().find("abandon"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(File("LU.PX3")));

  // A line without a port carries the reason in its second field, and the command must print that
  // reason. It is called directly, not through Run, because Run would give it the simulated radio.
  // The error text is therefore not emptied first, but the searched words come from this line
  // alone.
  SetLine none{nullptr, "port série absent", clock, [] { return false; }};
  EXPECT_EQ(ReadCommand(none, readOut, options, {out, err}), kLinkFailed);
  EXPECT_NE(err.str().find("port série absent"), std::string::npos);
}

// A read that did not bring every byte of the set is not what the set
// holds: nothing is saved, and programming, which needs it as a backup,
// sends nothing.
TEST_F(SetCommandsTest, AnIncompleteReadSavesNothingAndStopsAProgramming) {
  struct Case {
    const char* what;
    sim::Fault fault;
    const char* reason;
  };
  // A read brings records of 16 bytes from B600 on, so record n starts at B600 + 16 × (n − 1).
  // Skipping the second leaves out B610 to B61F. An end in place of the 32nd leaves out B7F0 to
  // B7FD, which is only 14 bytes because the read stops at B7FD. In the last case the second
  // record claims the address of the first, and the two are in conflict because the pattern has
  // different bytes in them.
  const Case cases[] = {
      {"a record skipped", {.kind = sim::FaultKind::kSkippedRecord, .line = sim::LineKind::kReadRecord, .nth = 2},
       "px3 : lecture incomplète : adresses B610 à B61F non reçues\n"},
      {"an early end", {.kind = sim::FaultKind::kEarlyEnd, .line = sim::LineKind::kReadRecord, .nth = 32},
       "px3 : lecture incomplète : adresses B7F0 à B7FD non reçues\n"},
      {"an end first", {.kind = sim::FaultKind::kEarlyEnd, .line = sim::LineKind::kReadRecord, .nth = 1},
       "px3 : lecture incomplète : adresses B600 à B7FD non reçues\n"},
      {"a record at another address",
       {.kind = sim::FaultKind::kOutsideAddress, .line = sim::LineKind::kReadRecord, .nth = 2, .value = 0xB600},
       "px3 : lecture refusée : adresse B600 reçue deux fois avec des valeurs différentes\n"},
  };
  const std::string untouched = "px3 : le poste n'a pas été modifié\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio.ClearFaults();
    radio.AddFault(c.fault);
    EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadInto(l, File("LU.PX3"), options, s); }),
              kLinkFailed);
    // The reason and the start of the general failure line are searched as one string, so the
    // reason must come directly before it.
    EXPECT_NE(err.str().find(std::string(c.reason) + "px3 : échec dans la liaison"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(untouched), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(File("LU.PX3")));

    // The fault is taken out and put in again, so that the programming meets it in its own backup
    // read just as the plain read did.
    radio.ClearFaults();
    radio.AddFault(c.fault);
    const EepromImage before = radio.eeprom();
    // The log keeps growing over all the cases, so its length is noted here and only the entries
    // added by this programming are searched below.
    const std::size_t linesBefore = radio.stats().log.size();
    EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
                return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
              }),
              kLinkFailed);
    EXPECT_NE(err.str().find(std::string(c.reason) + "px3 : échec dans la liaison"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(untouched), std::string::npos) << err.str();
    // The backup would have been made from the incomplete read, so not even its folder may appear.
    EXPECT_FALSE(std::filesystem::exists(File("sauvegardes")));
    EXPECT_EQ(radio.eeprom(), before);
    const auto& log = radio.stats().log;
    // S0PROG is the line that asks the set to go into programming. Its absence shows that the
    // command stopped before asking, which says more than an unchanged memory would.
    EXPECT_TRUE(std::none_of(log.begin() + static_cast<std::ptrdiff_t>(linesBefore), log.end(),
                             [](const auto& e) { return e.bytes == "S0PROG"; }));
  }
}

// The same skipped record is met at two different moments. With the backup on, it spoils the read
// that comes before the restore, so the set must stay as it was. With the backup off, the first
// read is the one after the restore, so the set has changed although no file is saved. The fifth
// record starts at B600 + 4 × 16 = B640.
TEST_F(SetCommandsTest, AFactoryRestoreWhoseReadFallsShortSavesNothing) {
  // The read of what the set holds falls short: nothing is restored.
  radio.AddFault({.kind = sim::FaultKind::kSkippedRecord, .line = sim::LineKind::kReadRecord, .nth = 5});
  const EepromImage before = radio.eeprom();
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return FactoryInto(l, File("USINE_LU.PX3"), options, s);
            }),
            kLinkFailed);
  EXPECT_NE(err.str().find("px3 : lecture incomplète : adresses B640 à B64F non reçues\n"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("px3 : le poste n'a pas été modifié\n"), std::string::npos) << err.str();
  EXPECT_EQ(radio.eeprom(), before);
  EXPECT_FALSE(std::filesystem::exists(File("USINE_LU.PX3")));

  // Without the backup, the read after the restore falls short.
  options.backupFirst = false;
  radio.ClearFaults();
  radio.AddFault({.kind = sim::FaultKind::kSkippedRecord, .line = sim::LineKind::kReadRecord, .nth = 5});
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return FactoryInto(l, File("USINE_LU.PX3"), options, s);
            }),
            kLinkFailed);
  EXPECT_NE(err.str().find("px3 : lecture incomplète : adresses B640 à B64F non reçues\n"),
            std::string::npos)
      << err.str();
  // The command fails, yet the restore did take place. The user must be told so, or they would
  // think that the set still holds its former programming.
  EXPECT_NE(err.str().find("le poste a repris sa programmation d'usine"), std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(File("USINE_LU.PX3")));
}

// Verification compares what came: bytes the set did not send are
// different, whatever they are in the file.
TEST_F(SetCommandsTest, AVerificationCountsMissingBytesAsDifferent) {
  // The set is given exactly the file it is then compared with, so every byte that arrives is
  // equal and the 16 missing ones alone make the verification fail.
  options.backupFirst = false;
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  radio.AddFault({.kind = sim::FaultKind::kSkippedRecord, .line = sim::LineKind::kReadRecord, .nth = 3});
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return VerifyCommand(l, File("PROGDEF.PX3"), options, s); }),
            kNotVerified);
  // Both lines are expected in this order, the verdict first and then the addresses that explain
  // it. The third record covers B620 to B62F.
  EXPECT_NE(err.str().find("px3 : mauvaise programmation : le poste ne correspond pas au fichier\n"
                           "px3 : lecture incomplète : adresses B620 à B62F non reçues\n"),
            std::string::npos)
      << err.str();
}

TEST_F(SetCommandsTest, AnUnreadableFileIsRefusedBeforeTheSetIsTouched) {
  // Two lines are too few for a configuration file, so reading it fails.
  scratch.WriteFile("COURT.PX3", "1\r\n2\r\n");
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("COURT.PX3"), options, s);
            }),
            kUnreadable);
  EXPECT_NE(err.str().find("fichier illisible"), std::string::npos);
  // An empty log means that not one line was exchanged: the file is read before the connection is
  // opened.
  EXPECT_TRUE(radio.stats().log.empty());
}

TEST_F(SetCommandsTest, FactoryBacksTheSetUpFirstAndKeepsTheReadThatFollows) {
  // This first programming must leave no backup. Otherwise it would take the name 20251222-104000,
  // and the two copies expected from the restore would each move on by one.
  options.backupFirst = false;
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  // A copy of the memory, taken before the restore changes it, to compare with the backup later.
  const EepromImage programmed = radio.eeprom();
  options.backupFirst = true;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return FactoryInto(l, File("U.PX3"), options, s); }),
            kSuccess)
      << err.str();
  // Both copies are made within one command and share the fixed time. The plain name must
  // therefore go to the copy made before the restore and -2 to the one made after it; the contents
  // checked below confirm that order.
  const auto backup = File("sauvegardes") / "20251222-104000.PX3";
  const auto after = File("sauvegardes") / "20251222-104000-2.PX3";
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(backup), programmed));
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(after), setFactory));
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("U.PX3")), setFactory));
  EXPECT_NE(err.str().find("poste sauvegardé dans " + backup.string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("lecture gardée dans " + after.string()), std::string::npos);

  // Without OUT the copies are all there is; --sans-sauvegarde keeps none.
  std::filesystem::remove_all(File("sauvegardes"));
  options.backupFirst = false;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return FactoryCommand(l, nullptr, options, s); }),
            kSuccess);
  EXPECT_FALSE(std::filesystem::exists(File("sauvegardes")));
}

TEST_F(SetCommandsTest, ABackupThatCannotBeWrittenSaysWhyAndTheWaysOn) {
  // A plain file stands where a parent folder is needed, so the backup folder cannot be created
  // whatever rights the user has.
  scratch.WriteFile("fichier", "x");
  options.backupFolder = File("fichier") / "sauvegardes";
  const struct {
    const char* what;
    std::function<int(SetLine&, CommandStreams)> command;
    const char* nothing;
  } cases[] = {
      {"program", [&](SetLine& l, CommandStreams s) { return ProgramCommand(l, File("PROGDEF.PX3"), options, s); },
       "rien n'a été programmé"},
      {"factory", [&](SetLine& l, CommandStreams s) { return FactoryCommand(l, nullptr, options, s); },
       "rien n'a été restauré"},
  };
  const EepromImage held = radio.eeprom();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.command), kUnreadable);
    // The message must name the cause, say that the set was left alone, and give both ways on: the
    // option that does without a backup and the variable that chooses another folder.
    for (const char* text : {"sauvegarde du poste impossible", "n'est pas un dossier", c.nothing,
                             "--sans-sauvegarde", "PX3_BACKUP_DIR"})
      EXPECT_NE(err.str().find(text), std::string::npos) << text << "\n" << err.str();
    EXPECT_EQ(radio.eeprom(), held);
  }
}

TEST_F(SetCommandsTest, AnOutputIsCheckedBeforeTheSetIsTouched) {
  scratch.WriteFile("LU.PX3", "ancien");
  scratch.WriteFile("fichier", "x");
  const struct {
    const char* what;
    std::filesystem::path out;
    const char* said;
  } cases[] = {
      {"an existing file", File("LU.PX3"), "existe déjà ; --remplacer"},
      {"a missing folder", File("absent") / "LU.PX3", "écriture impossible"},
      {"a file as folder", File("fichier") / "LU.PX3", "écriture impossible"},
      {"a folder", scratch.path(), "écriture impossible"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool factory : {false, true}) {
      EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
                  return factory ? FactoryInto(l, c.out, options, s) : ReadInto(l, c.out, options, s);
                }),
                kUnreadable);
      EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }
  }
  // This covers all eight runs, four outputs with two commands each. A log that is not empty would
  // mean that a bad output is found only after the set was used.
  EXPECT_TRUE(radio.stats().log.empty());
  EXPECT_EQ(scratch.ReadFile("LU.PX3"), "ancien");

  // With the option set, the same path that was refused above is accepted, and the old text gives
  // way to the image read.
  options.replaceOutput = true;
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return ReadInto(l, File("LU.PX3"), options, s); }),
            kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(FileImage(File("LU.PX3")), setFactory));
}

// A file made at OUT while the set was read (another read into the same
// name, the user's own) is kept.
TEST_F(SetCommandsTest, AFileMadeAtTheOutputDuringTheReadIsKept) {
  for (bool factory : {false, true}) {
    SCOPED_TRACE(factory ? "factory" : "read");
    // Each round has its own file name. With a shared one, the file left by the first round would
    // be refused at the start of the second, and the late check would not be reached.
    const std::filesystem::path output = File(factory ? "RESTAURE.PX3" : "LU.PX3");
    // The output is free when the command starts, and the file appears 500 ms later on the virtual
    // clock, while the transfer is under way. The function refers to `output` of this round, so it
    // must run before the round ends.
    clock.ScheduleAfter(500, [&] { scratch.WriteFile(output.filename().string(), "le sien"); });
    EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
                return factory ? FactoryInto(l, output, options, s) : ReadInto(l, output, options, s);
              }),
              kUnreadable);
    EXPECT_NE(Joined(err.str()).find(output.string() + " a été créé entre-temps, il est gardé ; "
                                     "--remplacer pour le remplacer"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(scratch.ReadFile(output.filename().string()), "le sien");
    // The image is first written under a temporary name, and a refusal must not leave that file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(TemporaryFor(output)));
  }
}

TEST_F(SetCommandsTest, AFolderThatMayNotBeWrittenIsRefusedBeforeTheRead) {
  const std::filesystem::path locked = File("verrou");
  std::filesystem::create_directory(locked);
  // Reading and entering the folder are allowed, writing in it is not. An administrator's account
  // is not held back by these bits, which is why the command runs as an unprivileged user and the
  // test is skipped when there is none.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  const auto status = testing::RunUnprivileged([&] {
    return Run([&](SetLine& l, CommandStreams s) { return ReadInto(l, locked / "LU.PX3", options, s); });
  });
  if (!status) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(*status, kUnreadable);
  EXPECT_TRUE(radio.stats().log.empty());
}

TEST_F(SetCommandsTest, AFailedVerificationSaysWhichFieldsDiffer) {
  options.backupFirst = false;
  ASSERT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  // One field changed: its section and both lines.
  EepromImage changed = FileImage(File("PROGDEF.PX3"));
  // Eight bytes in a row become '9', which gives the text 99999999 searched for below. It must
  // appear in the list of differences because the set holds other values there.
  for (std::size_t i = 8; i < 16; ++i) changed[i] = '9';
  ASSERT_TRUE(WriteConfigFile(File("AUTRE.PX3"), changed).ok());
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return VerifyCommand(l, File("AUTRE.PX3"), options, s); }),
            kNotVerified);
  EXPECT_NE(err.str().find("--- poste\n+++ " + File("AUTRE.PX3").string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("  + "), std::string::npos);
  EXPECT_NE(err.str().find("99999999"), std::string::npos) << err.str();
  // A single changed field stays below the limit of the list, so no ellipsis may appear.
  EXPECT_EQ(err.str().find("…"), std::string::npos);

  // Many: twenty lines, then an ellipsis.
  ASSERT_TRUE(WriteConfigFile(File("AUTRE.PX3"), testing::RandomImage(5)).ok());
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) { return VerifyCommand(l, File("AUTRE.PX3"), options, s); }),
            kNotVerified);
  const std::string said = err.str();
  // The list starts after the line with "+++ ". The count of 21 line ends stands for twenty lines
  // of differences and the ellipsis; as it runs to the end of the text, it also shows that nothing
  // is printed after the list.
  const std::size_t from = said.find("+++ ");
  ASSERT_NE(from, std::string::npos);
  const std::string listed = said.substr(said.find('\n', from) + 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 21) << listed;
  EXPECT_NE(listed.find("…\n"), std::string::npos);
}

TEST_F(SetCommandsTest, AStopOrASilenceMidTransferSaysWhatTheSetHoldsAndNamesTheBackup) {
  const auto backup = (File("sauvegardes") / "20251222-104000.PX3").string();
  const auto program = [&](SetLine& l, CommandStreams s) {
    return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
  };
  // The tenth record is never answered: the user stops, or the silence ends it.
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kDataRecord, .nth = 10});
  stopWhenIdle = true;
  options.silenceLimit = Clock::kForever;  // or the silence would end the wait first
  EXPECT_EQ(Run(program), kLinkFailed);
  for (const std::string& text : {std::string("abandon dans la liaison"),
                                  std::string("programmé en partie"), "ce qu'il tenait avant est dans " + backup})
    EXPECT_NE(Joined(err.str()).find(text), std::string::npos) << text << "\n" << err.str();

  radio.ClearFaults();
  radio.AddFault({.kind = sim::FaultKind::kNoAnswer, .line = sim::LineKind::kDataRecord, .nth = 10});
  stopWhenIdle = false;
  // The first run left the flag up. Without this, the second would end at once as a stop by the
  // user and never reach the silence limit.
  stop = false;
  options.silenceLimit = 2000;
  EXPECT_EQ(Run(program), kLinkFailed);
  EXPECT_NE(err.str().find("échec dans la liaison : le poste ne répond plus depuis 2 s"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("programmé en partie"), std::string::npos);

  // PROG refused: nothing was sent.
  radio.ClearFaults();
  radio.AddFault({.kind = sim::FaultKind::kNegativeAnswer, .line = sim::LineKind::kProgram});
  EXPECT_EQ(Run(program), kLinkFailed);
  EXPECT_NE(err.str().find("le poste a refusé la demande"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("le poste n'a pas été modifié"), std::string::npos);
  // The set still holds what it had, so pointing to the backup would only suggest a loss that did
  // not happen.
  EXPECT_EQ(err.str().find("ce qu'il tenait"), std::string::npos);
}

// Every operation leaves its record: which operation, how it ended, which
// file and image, the backup, the set's type and serial number.
class SetCommandsJournalTest : public SetCommandsTest {
 protected:
  // The base class and all the members are ready when this body runs, so the recorder can be
  // handed over here. From then on, Run gives it to each line it makes.
  SetCommandsJournalTest() {
    observer = &recorder;
    recorder.SetSerial("123456");
  }
  // Opens the journal file anew at each call, so the tests see what was really written to disk and
  // not what the journal object keeps.
  std::vector<journal::JournalRecord> Records() {
    journal::SqliteJournalStore store(journalFile, journal::JournalAccess::kList);
    return store.Find({});
  }
  // The newest record of `operation`.
  journal::JournalRecord Newest(journal::Operation operation) {
    // Takes the first match, so it relies on Find giving the newest records first. The times could
    // not decide it, as the fixed clock gives all records the same one. When none matches, the
    // test fails but goes on with an empty record.
    for (const journal::JournalRecord& r : Records())
      if (r.operation == operation) return r;
    ADD_FAILURE() << "no record of " << journal::OperationText(operation);
    return {};
  }

  // These members also depend on their order: the journal uses the path and reports into
  // `problems`, and the recorder refers to the journal.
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
  // The cases run in this order on one radio and one journal. The first verification differs only
  // because nothing has been programmed yet, and the later one succeeds because of the
  // programmings between them. "The verification after it" runs a programming but looks at the
  // verify record that the same command leaves.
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
  options.replaceOutput = true;  // the same files are read into again
  for (const Case& c : cases) {
    radio.ClearFaults();
    for (const sim::Fault& f : c.faults) radio.AddFault(f);
    // The exit status is not looked at, since some cases are meant to fail; the record is what is
    // judged.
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
    // The start is passed on before the flag is raised, so the journal already knows of the read
    // when the stop is seen. Only a read raises the flag.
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
  // The number of records is taken after the abandoned read, so that an equal number later shows
  // that the failed connection added none.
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
  // The set was programmed in between, so the type is now that of PROGDEF.PX3.
  EXPECT_EQ(read.setType, journal::SetTypeName(FileImage(File("PROGDEF.PX3"))));
}

TEST_F(SetCommandsJournalTest, AJournalThatCannotBeWrittenIsSaidOnceAndTheWorkGoesOn) {
  // The folder does not exist before a first backup, so it is made here to put a text file where
  // the journal expects its database.
  std::filesystem::create_directories(journalFile.parent_path());
  scratch.WriteFile("sauvegardes/journal.sqlite", "pas une base\n");
  EXPECT_EQ(Run([&](SetLine& l, CommandStreams s) {
              return ProgramCommand(l, File("PROGDEF.PX3"), options, s);
            }),
            kSuccess);
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), FileImage(File("PROGDEF.PX3"))));
  // One command performs both a programming and a verification, yet the problem may be reported
  // only once.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "journal non écrit : " + journalFile.string() +
                             " : ce n'est pas un journal de px3 (fichier endommagé ou d'un autre "
                             "programme)");
  // The foreign file must be left exactly as it was, neither replaced nor emptied.
  EXPECT_EQ(scratch.ReadFile("sauvegardes/journal.sqlite"), "pas une base\n");
}

}  // namespace
}  // namespace px3::cli

// The screens record each operation in the journal of the backups folder:
// the serial number typed for a printout goes with the operations of the
// next set connected, and a journal that cannot be written is shown once in
// an alert after the operation, which completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "image/config_file.h"
#include "journal/sqlite_journal.h"
#include "link/programmed_bytes.h"
#include "platform/process/stop.h"
#include "scratch_dir.h"
#include "shell/journal_alert.h"
#include "shell/application.h"
#include "sim/simulated_radio.h"
#include "ui_fixture.h"
#include "virtual_scheduler.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

// From "Personnalisa." on the bar, back there at the end; the sixth digit
// ends the entry.
const std::vector<Key> kPrintWithSerial = {Right, Enter, Down, Down, Enter,
                                           Key::Plain('1'), Key::Plain('2'), Key::Plain('3'),
                                           Key::Plain('4'), Key::Plain('5'), Key::Plain('6'),
                                           Esc, Left};
// The EEPROM menu: connect, program, verify, leave.
const std::vector<Key> kProgramAndVerify = {Right, Right, Enter, Enter, Down, Down, Enter,
                                            Esc, Left, Left};
// Takes the second item of the EEPROM menu; opening that menu connects anew. The two Lefts undo
// the two Rights, so the sequence ends where it began and can be chained with the others.
const std::vector<Key> kRead = {Right, Right, Enter, Down, Enter, Esc, Left, Left};
const std::vector<Key> kSortie = {Left, Enter};

// Runs the Application against a simulated radio, with journal, backups and printout in a scratch
// folder. A test types all its keys, runs the program once, then inspects the files and the
// screens.
class JournalScreensTest : public testing::UiFixture {
 protected:
  JournalScreensTest() {
    dir.CopyDataFile("px3aide.hlp");
    dir.CopyDataFile("PROGDEF.PX3");
    settings.printer = "file:" + (dir.path() / "impression.txt").string();
    terminal.RecordScreens();
  }
  void Type(const std::vector<Key>& keys) {
    for (const Key& k : keys) terminal.Type(k);
  }
  int RunProgram(std::string sharedJournal = {}) {
    settings.journal = std::move(sharedJournal);
    Application app(console, &radio, {}, "sim", settings);
    // A stop thrown as ProgramStop becomes its exit code, so both ways of ending are checked by
    // the same comparison.
    try {
      return app.Run();
    } catch (const ProgramStop& stop) {
      return stop.exitCode();
    }
  }
  Settings settings;
  std::vector<journal::JournalRecord> Records() {
    // Opens the journal afresh after the run, so the test reads what reached the file and not
    // something held in memory.
    journal::SqliteJournalStore store(journalFile, journal::JournalAccess::kList);
    return store.Find({});
  }
  bool Shown(std::string_view text) const {
    const auto& screens = terminal.screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  testing::ScratchDir dir;
  std::filesystem::path journalFile = dir.path() / "sauvegardes" / journal::kJournalFileName;
  sim::SimulatedRadio radio{clock, std::make_unique<testing::VirtualScheduler>(clock)};
};

// The serial is tied to the connection, not to one operation: programming and verifying are done
// without leaving the EEPROM menu and share it, while the read follows a second connection and
// gets none.
TEST_F(JournalScreensTest, TheSerialTypedForAPrintoutGoesWithTheNextSetConnected) {
  Type({Key::Plain(' ')});
  Type(kPrintWithSerial);
  Type(kProgramAndVerify);
  Type(kRead);  // another connection: another set, maybe
  Type(kSortie);
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  const auto records = Records();  // newest first
  // Stops on a wrong count, as the indexes below would run past the end. The programming was done
  // first, so it is at 2.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].operation, journal::Operation::kProgram);
  EXPECT_EQ(records[2].outcome, journal::Outcome::kSucceeded);
  EXPECT_EQ(records[2].serial, "123456");
  EXPECT_EQ(records[2].file, (dir.path() / "PROGDEF.PX3").string());
  EepromImage file{};
  ASSERT_TRUE(ReadConfigFile(dir.path() / "PROGDEF.PX3", file).ok());
  EXPECT_EQ(records[2].sha256, journal::ImageSha256(file));
  EXPECT_EQ(records[2].device, "sim");
  EXPECT_EQ(records[1].operation, journal::Operation::kVerify);
  EXPECT_EQ(records[1].outcome, journal::Outcome::kSucceeded);
  EXPECT_EQ(records[1].serial, "123456");
  EXPECT_EQ(records[0].operation, journal::Operation::kRead);
  EXPECT_EQ(records[0].serial, "");
  EXPECT_EQ(std::filesystem::path(records[0].copy).parent_path(), dir.path() / "sauvegardes");
  EXPECT_TRUE(std::filesystem::exists(records[0].copy));
}

// A text file sits where the database should be. One key is typed for the alert after programming
// and none after the read, so a second alert would swallow a key meant for the menus.
TEST_F(JournalScreensTest, AJournalThatCannotBeWrittenIsShownOnceAndTheWorkGoesOn) {
  std::filesystem::create_directories(journalFile.parent_path());
  dir.WriteFile("sauvegardes/journal.sqlite", "rien d'une base\n");
  Type({Key::Plain(' ')});
  // Right, Right, Enter: connected; Enter: programmed; the alert, a key.
  Type({Right, Right, Enter, Enter, Key::Plain(' '), Down, Enter, Esc, Left, Left});
  Type(kSortie);
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_TRUE(Shown("journal non écrit (l'opération a continué) :"));
  EXPECT_TRUE(Shown("ce n'est pas un journal de px3"));
  EepromImage file{};
  ASSERT_TRUE(ReadConfigFile(dir.path() / "PROGDEF.PX3", file).ok());
  EXPECT_TRUE(ProgrammedBytesMatch(radio.eeprom(), file));
  // A file that is not a journal must be left as it was, not replaced by a new one.
  EXPECT_EQ(dir.ReadFile("sauvegardes/journal.sqlite"), "rien d'une base\n");
}

TEST_F(JournalScreensTest, ASharedJournalAwayIsShownOnceAndTheBenchKeepsTheRecords) {
  Type({Key::Plain(' ')});
  // Programmed, the alert, a key, then a read: said once.
  Type({Right, Right, Enter, Enter, Key::Plain(' '), Down, Enter, Esc, Left, Left});
  Type(kSortie);
  // A socket folder where no server listens.
  ASSERT_EQ(RunProgram("host=" + (dir.path() / "pas-de-serveur").string() + " dbname=atelier"), 0);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_TRUE(Shown("journal partagé injoignable, noté sur ce poste :"));
  EXPECT_TRUE(Shown("serveur injoignable"));
  // Read from the file on the bench: both operations must be there although the shared journal was
  // not reached.
  const auto records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].operation, journal::Operation::kProgram);
  EXPECT_EQ(records[1].outcome, journal::Outcome::kSucceeded);
  EXPECT_EQ(records[0].operation, journal::Operation::kRead);
  EXPECT_EQ(records[0].outcome, journal::Outcome::kSucceeded);
}

// The width of 30 bounds the path and the reason, while the heading keeps its 44 characters on one
// line. The path keeps its end: "..." and 27 characters make exactly 30. The reason breaks between
// words, as adding "autre" to the fourth line would make 32.
TEST(JournalAlertLines, TheFileCutAtItsStartAndTheReasonInWords) {
  const auto lines = JournalAlertLines(
      {.file = "/atelier/un/chemin/tres/long/vers/sauvegardes/journal.sqlite",
       .reason = "ce n'est pas un journal de px3 (fichier endommagé ou d'un autre programme)"},
      30);
  // Expected in CP437, where \x82 is é. The literal is split after it because a hex escape takes
  // in all the hex digits that follow, and the c of "crit" is one.
  const std::vector<std::string> expected = {
      "journal non \x82" "crit (l'op\x82" "ration a continu\x82) :",
      ".../sauvegardes/journal.sqlite", "ce n'est pas un journal de px3",
      "(fichier endommag\x82 ou d'un", "autre programme)"};
  EXPECT_EQ(lines, expected);
}

// A record kept for later, or written again after its log was removed, is
// no record lost: the alert's first line says which.
TEST(JournalAlertLines, ADeferredOrRewrittenRecordIsNotSaidUnwritten) {
  const auto first = [](journal::JournalProblem problem) {
    problem.file = "/atelier/sauvegardes/journal.sqlite";
    problem.reason = "occupé par un autre programme";
    return JournalAlertLines(problem, 66).front();
  };
  EXPECT_EQ(first({.deferred = true}), "journal occup\x82 : enregistrement diff\x82r\x82 :");
  EXPECT_EQ(first({.reopened = true}), "journal rouvert :");
}

}  // namespace
}  // namespace px3

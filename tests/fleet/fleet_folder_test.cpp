// A fleet's folder on disk: plan.toml's list of sets checked against its
// count and digest by every fleet command; a preparation that is stopped,
// killed or refused leaves nothing but what the next one removes; the
// status shown even when a file changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include "cli/command_line.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "image/config_file.h"
#include "scratch_dir.h"

namespace px3::testing {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Runs the command inside the test process, with both streams caught. Relative paths therefore
// resolve in the scratch directory, and locks taken by the test are still held during the command.
Ran RunPx3(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = cli::RunCommandLine(args, {out, err});
  return {status, out.str(), err.str()};
}

// The messages of `text` each on one line again.
std::string Joined(std::string text) {
  // The pattern is a line break and six blanks, 7 characters, and becomes one blank. The messages
  // are wrapped, so a test that looks for a whole sentence has to join them first.
  for (std::size_t at; (at = text.find("\n      ")) != std::string::npos;) text.replace(at, 7, " ");
  return text;
}

// Replaces the first occurrence. A text that is not found fails the test, as the edit would
// otherwise do nothing and the case would check an unedited plan.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

constexpr const char* kTable = "serie;sequence.identite.tons\n100001;11111\n100002;22222\n100003;33333\n";

// Makes the folder lot with three sets in the current scratch directory. The tests that edit or
// damage a fleet start from it.
void Prepare(const ScratchDir& scratch) {
  scratch.CopyDataFile("PROGDEF.PX3");
  scratch.WriteFile("plan.csv", kTable);
  const Ran ran = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "3 fichiers contrôlés écrits dans lot\n");
}

// The [[poste]] block of `serial` in plan.toml, with the blank line before it.
std::string EntryOf(const std::string& plan, const std::string& serial) {
  // Finds the serial, goes back to the head of its block and forward to the next blank line. The
  // piece begins with a line break and ends without one, so cutting it out or exchanging two
  // leaves the spacing of the file intact.
  const std::size_t at = plan.find("serie = '" + serial + "'");
  const std::size_t start = plan.rfind("\n[[poste]]", at);
  const std::size_t end = plan.find("\n\n", at);
  return plan.substr(start, end - start);
}

// Each edit is made on a freshly prepared folder, and both status and program must refuse it with
// status 2 and print nothing on standard output.
TEST(FleetFolder, APlanWhoseListOfSetsWasEditedIsRefusedByEveryCommand) {
  struct Case {
    std::string name;
    std::string (*edit)(const std::string& plan);
  };
  const std::vector<Case> cases = {
      {"a set removed",
       [](const std::string& plan) { return Replaced(plan, EntryOf(plan, "100002"), ""); }},
      {"a set removed with the count put right",
       [](const std::string& plan) {
         // With the count corrected the number of sets agrees again, so the digest has to catch
         // this one.
         return Replaced(Replaced(plan, EntryOf(plan, "100002"), ""), "postes = 3", "postes = 2");
       }},
      {"two sets swapped",
       [](const std::string& plan) {
         const std::string first = EntryOf(plan, "100001"), second = EntryOf(plan, "100002");
         // The mark \x01 holds the place of the first block. Without it the second block would
         // stand in the text twice for a moment, and the next replacement would hit the wrong one.
         return Replaced(Replaced(Replaced(plan, first, "\x01"), second, first), "\x01", second);
       }},
      {"a file's hash changed",
       [](const std::string& plan) {
         // The search starts at the first [[poste]], so a hash of a set is changed and not one
         // higher up in the plan. The 10 skips sha256 = ' to reach the first digit.
         const std::size_t at = plan.find("sha256 = '", plan.find("[[poste]]")) + 10;
         std::string edited = plan;
         // Puts in another hexadecimal digit, so the value keeps the form of a hash and differs in
         // one place.
         edited[at] = edited[at] == 'a' ? 'b' : 'a';
         return edited;
       }},
      {"its digest removed",
       [](const std::string& plan) { return plan.substr(0, plan.find("\n[controle]")) + "\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    Prepare(scratch);
    const std::string plan = scratch.ReadFile("lot/plan.toml");
    scratch.WriteFile("lot/plan.toml", c.edit(plan));
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"fleet", "status", "lot"},
          std::vector<std::string>{"fleet", "program", "lot", "--port", "sim:1"}}) {
      const Ran ran = RunPx3(command);
      EXPECT_EQ(ran.status, 2) << command[1];
      EXPECT_NE(Joined(ran.err).find("modifié depuis la préparation du lot ; préparez-le à nouveau"),
                std::string::npos)
          << ran.err;
      EXPECT_EQ(ran.out, "");
    }
  }
}

// Writes the same values with other blanks and quotes. The plan must still be accepted, so the
// digest has to depend on the values and not on the bytes of the file.
TEST(FleetFolder, APlanWrittenInAnotherTomlFormButUnchangedIsTaken) {
  ScratchDir scratch;
  Prepare(scratch);
  std::string plan = scratch.ReadFile("lot/plan.toml");
  for (std::size_t at; (at = plan.find(" = '")) != std::string::npos;) {
    // Changes the opening quote, then the next single quote after it: serie = '100001' becomes
    // serie="100001". The pattern is gone from that line, so the loop moves on and ends.
    plan.replace(at, 4, "=\"");
    plan.replace(plan.find('\'', at), 1, "\"");
  }
  scratch.WriteFile("lot/plan.toml", plan);
  const fleet::FleetReading read = fleet::ReadFleet("lot");
  ASSERT_TRUE(read.fleet) << read.problem;
  EXPECT_EQ(read.fleet->sets.size(), 3u);
  EXPECT_EQ(read.fleet->sets[2].line, 4);
  EXPECT_EQ(RunPx3({"fleet", "status", "lot"}).status, 1);  // read, nothing programmed yet
}

// What a killed preparation leaves (DIR.tmp, its mark no longer locked) the
// next one removes; a folder of that name that is not one, or that another
// preparation is writing, is left alone.
TEST(FleetFolder, ThePreparingFolderIsRemovedOnlyWhenAKilledPreparationLeftIt) {
  struct Case {
    std::string name;
    bool marked;
    bool locked;
    int status;
    std::string said;  // on standard error
  };
  const std::vector<Case> cases = {
      {"left by a killed preparation", true, false, 0,
       "px3 fleet prepare : dossier laissé par une préparation interrompue retiré : lot.tmp\n"},
      {"another preparation writing", true, true, 2,
       "px3 fleet prepare : une autre préparation écrit déjà ce lot (lot.tmp)\n"},
      {"not a preparation's", false, false, 2,
       "px3 fleet prepare : lot.tmp existe et n'est pas un dossier de préparation de px3 : "
       "retirez-le ou choisissez un autre dossier\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    scratch.CopyDataFile("PROGDEF.PX3");
    scratch.WriteFile("plan.csv", kTable);
    fs::create_directory("lot.tmp");
    // Stands for a set that was half written; its content shows later whether the folder was
    // touched.
    scratch.WriteFile("lot.tmp/100001.PX3", "half");
    int mark = -1;
    if (c.marked) {
      // The mark is what tells a preparation's folder from one of the user's. It stays open here,
      // but without a lock it counts as left behind.
      mark = open("lot.tmp/.px3-preparation", O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(mark, 0);
      if (c.locked) {
        // flock belongs to the open file and not to the process, so the command, which opens the
        // mark for itself, is kept out although it runs in this same process.
        ASSERT_EQ(flock(mark, LOCK_EX), 0);
      }
    }
    const Ran ran = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"});
    // Closing gives the lock back, so it must come after the run.
    if (mark >= 0) close(mark);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(Joined(ran.err), c.said);
    // The temporary folder stays exactly when the command refuses; on success the finished lot
    // stands in its place.
    EXPECT_EQ(fs::exists("lot.tmp"), c.status != 0);
    EXPECT_EQ(fs::exists("lot/plan.toml"), c.status == 0);
    if (c.status != 0) {
      EXPECT_EQ(scratch.ReadFile("lot.tmp/100001.PX3"), "half");
    } else {
      // The mark belongs to the preparation and must not remain in the finished folder.
      EXPECT_FALSE(fs::exists("lot/.px3-preparation"));
    }
  }
}

TEST(FleetFolder, AFleetGoesOnlyIntoANewOrEmptyFolderAndNothingIsLeftWhenRefusedOrStopped) {
  ScratchDir scratch;
  scratch.CopyDataFile("PROGDEF.PX3");
  scratch.WriteFile("plan.csv", kTable);
  // An empty folder takes it; one with a file of the user's does not.
  fs::create_directory("vide");
  EXPECT_EQ(RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "vide"}).status, 0);
  EXPECT_TRUE(fs::exists("vide/100003.PX3"));
  fs::create_directory("plein");
  scratch.WriteFile("plein/notes.txt", "à moi");
  const Ran full = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "plein"});
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(Joined(full.err),
            "px3 fleet prepare : plein n'est pas vide : choisissez un dossier neuf ou videz-le\n");
  EXPECT_EQ(fs::directory_iterator("plein")->path().filename(), "notes.txt");

  // A row refused after others were written, and a stop between files.
  scratch.WriteFile("faux.csv", std::string(kTable) + "10004;44444\n");
  // A refused row gives status 1, where the folder that was not empty gave 2.
  EXPECT_EQ(RunPx3({"fleet", "prepare", "PROGDEF.PX3", "faux.csv", "-o", "refus"}).status, 1);
  EepromImage image{};
  ASSERT_TRUE(ReadConfigFile("PROGDEF.PX3", image).ok());
  // Prepares the sets directly, because the stop function can then be handed to WriteFleet without
  // sending a real signal.
  const fleet::Preparation prepared = fleet::PrepareSets(image, kTable);
  int files = 0;
  const fleet::FleetWrite stopped = fleet::WriteFleet(
      "arret", prepared.sets, "PROGDEF.PX3", "", "plan.csv", kTable,
      {.stopSignal = [&] { return ++files > 2 ? SIGTERM : 0; }});
  EXPECT_EQ(stopped.stopSignal, SIGTERM);
  // Neither the folder asked for nor its .tmp may remain, for the refused row and for the stop
  // alike.
  for (const char* left : {"refus", "refus.tmp", "arret", "arret.tmp"})
    EXPECT_FALSE(fs::exists(left)) << left;
}

TEST(FleetFolder, TheStatusSaysAChangedFileFirstAndStillListsEverySet) {
  ScratchDir scratch;
  Prepare(scratch);
  // The file put in is a good configuration, but that of another set, so only the comparison with
  // the plan can tell.
  scratch.WriteFile("lot/100002.PX3", scratch.ReadFile("lot/100001.PX3"));
  fs::remove("lot/100003.PX3");
  const Ran ran = RunPx3({"fleet", "status", "lot"});
  // The damage is reported on standard error, while standard output still lists the three sets
  // with their totals.
  EXPECT_EQ(ran.status, 1);
  const std::string err = Joined(ran.err);
  EXPECT_NE(err.find("lot/100002.PX3 a changé depuis la préparation du lot"), std::string::npos)
      << err;
  EXPECT_NE(err.find("fichier illisible lot/100003.PX3"), std::string::npos) << err;
  EXPECT_EQ(ran.out,
            "100001  restant\n100002  restant\n100003  restant\n"
            "programmés 0 · à reprendre 0 · restants 3\n");
  // A run does not start on it.
  const Ran program = RunPx3({"fleet", "program", "lot", "--port", "sim:1"});
  // Status reports the damage and goes on, but program refuses with 2 before it starts.
  EXPECT_EQ(program.status, 2);
  EXPECT_NE(Joined(program.err).find("a changé depuis la préparation"), std::string::npos);
}

}  // namespace
}  // namespace px3::testing

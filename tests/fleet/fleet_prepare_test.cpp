// Preparing a fleet: the files of valid rows are what `px3 set` makes of the
// template, byte for byte; a table with faults writes nothing and names
// every failing row with its line, column and reason.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line.h"
#include "fleet/fleet_folder.h"
#include "fleet/fleet_prepare.h"
#include "image/config_file.h"
#include "journal/sha256.h"
#include "scratch_dir.h"

namespace px3::testing {
namespace {

// What one px3 command left behind: its exit status and the text of each stream, kept apart so
// that a test can compare the error text exactly.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Runs the command inside the test process, with string streams in place of the console. The paths
// the tests pass are relative and the results are read back through ScratchDir, so a ScratchDir
// has to exist before the call.
Ran RunPx3(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = cli::RunCommandLine(args, {out, err});
  return {status, out.str(), err.str()};
}

TEST(FleetPrepare, FilesAreWhatSetMakesOfTheTemplate) {
  ScratchDir scratch;
  scratch.CopyDataFile("PROGDEF.PX3");
  // A spreadsheet's table: byte order mark, ";", a decimal comma, an empty
  // cell keeping the template's value, CR LF.
  scratch.WriteFile("plan.csv",
                    "\xEF\xBB\xBF" "serie;sequence.identite.tons;canal.01.emission;divers.code_d_acces\r\n"
                    "100001;11111;165,21250;12345678\r\n"
                    "100002;22222;;\r\n"
                    "100003;33333;156,52500;87654321\r\n");
  const Ran prepared = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"});
  ASSERT_EQ(prepared.status, 0) << prepared.err;

  // The assignments each row stands for, written as `px3 set` takes them. Row 100002 has only one,
  // since its two empty cells must leave the template's values alone. The serial is no assignment:
  // it only names the file.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"100001",
       {"sequence.identite.tons=11111", "canal.01.emission=165,21250",
        "divers.code_d_acces=12345678"}},
      {"100002", {"sequence.identite.tons=22222"}},
      {"100003",
       {"sequence.identite.tons=33333", "canal.01.emission=156,52500",
        "divers.code_d_acces=87654321"}},
  };
  for (const auto& [serial, assignments] : expected) {
    SCOPED_TRACE(serial);
    std::vector<std::string> args{"set", "PROGDEF.PX3"};
    args.insert(args.end(), assignments.begin(), assignments.end());
    // Each turn writes over by_set.PX3, so the comparison has to stay inside the loop.
    args.insert(args.end(), {"-o", "by_set.PX3"});
    ASSERT_EQ(RunPx3(args).status, 0);
    EXPECT_EQ(scratch.ReadFile("lot/" + serial + ".PX3"), scratch.ReadFile("by_set.PX3"));
  }

  // plan.toml knows the template and each file.
  const fleet::FleetReading read = fleet::ReadFleet("lot");
  // Stops the test here on failure, because the lines below dereference read.fleet.
  ASSERT_TRUE(read.fleet) << read.problem;
  EXPECT_EQ(read.fleet->templateSha256, journal::Sha256Hex(scratch.ReadFile("PROGDEF.PX3")));
  ASSERT_EQ(read.fleet->sets.size(), 3u);
  // Sets keep the order of the table's rows, so index 2 is the third row, 100003.
  EXPECT_EQ(read.fleet->sets[2].serial, "100003");
  EXPECT_EQ(read.fleet->sets[2].sha256, journal::Sha256Hex(scratch.ReadFile("lot/100003.PX3")));

  // A file changed since then is refused; a second preparation into the
  // same folder too.
  scratch.WriteFile("lot/100002.PX3", scratch.ReadFile("lot/100001.PX3"));
  // The content put in is itself a valid file of this fleet, so the refusal has to come from
  // comparing it with what plan.toml recorded, not from parsing it.
  EXPECT_NE(fleet::ReadFleet("lot").problem.find("a changé"), std::string::npos);
  // Status 2 sets this refusal apart from a table with faults, which ends with 1.
  EXPECT_EQ(RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"}).status, 2);

  // A plan broken or nested without end: its line and a French reason.
  const std::string plan = scratch.ReadFile("lot/plan.toml");
  scratch.WriteFile("lot/plan.toml", plan + "\nnote = \"x\n");
  EXPECT_NE(fleet::ReadFleet("lot").problem.find("illisible : ligne"), std::string::npos)
      << fleet::ReadFleet("lot").problem;
  EXPECT_NE(fleet::ReadFleet("lot").problem.find("chaîne non fermée"), std::string::npos)
      << fleet::ReadFleet("lot").problem;
  // One "x" and 20000 times ".x" make a key of 20001 levels, far over the 16 admitted. It is put
  // ahead of the plan so that the reported line is 1.
  std::string deep = "x";
  for (int i = 0; i < 20000; ++i) deep += ".x";
  scratch.WriteFile("lot/plan.toml", deep + " = 1\n" + plan);
  EXPECT_NE(fleet::ReadFleet("lot").problem.find("ligne 1 : clé de plus de 16 niveaux"),
            std::string::npos)
      << fleet::ReadFleet("lot").problem;
}

TEST(FleetPrepare, EveryFailingRowIsListedAndNothingIsWritten) {
  struct Case {
    std::string name;
    std::string table;
    std::vector<std::string> problems;  // as printed after "plan.csv : "
  };
  const std::vector<Case> cases = {
      {"check 10, a duplicated identity, a bad serial, a duplicated serial",
       "serie;sequence.identite.tons;sequence.etat.tons\n"
       "100001;11111;\n"
       "100002;22222;22222\n"
       "100003;11111;\n"
       "10004;44444;\n"
       "100001;55555;\n",
       {"ligne 3 : contrôle 10 non passé : séquence état incompatible avec la séquence identité "
        "ou nombre de tons variables incorrect",
        "ligne 4, colonne 2 (sequence.identite.tons) : identité 11111 déjà donnée ligne 2 "
        "(--doublons pour l'admettre)",
        "ligne 5, colonne 1 (serie) : numéro de série de 6 chiffres attendu, pas « 10004 »",
        "ligne 6, colonne 1 (serie) : numéro de série 100001 déjà donné ligne 2"}},
      {"a bad key", "serie,sequence.identite.ton\n100001,11111\n",
       {"ligne 1, colonne 2 (sequence.identite.ton) : clé inconnue"}},
      {"no serial column", "sequence.identite.tons\n11111\n",
       {"ligne 1 : colonne « serie » manquante (le numéro de série de chaque poste)"}},
      {"a value the dialog refuses", "serie;sequence.identite.tons\n100001;1F\n",
       {"ligne 2, colonne 2 (sequence.identite.tons) : tons de 0 à 9 et de A à E attendus"}},
      {"the template's identity for every set", "serie\n100001\n100002\n",
       {"ligne 3 : identité 21437 déjà donnée ligne 2 (--doublons pour l'admettre)"}},
      {"values that would not be kept, after a note column",
       "serie;;option.transfert_autorise;sequence.flotte.tons\n100001;note;oui;12345\n",
       {"ligne 2, colonne 4 (sequence.flotte.tons) : les flottes ne sont pas en service "
        "(option.flottes_dans_le_reseau = \"oui\" d'abord)",
        "ligne 2, colonne 3 (option.transfert_autorise) : serait relu \"non\" : suit les tons "
        "variables de la séquence de transfert (sequence.transfert.variables) : « oui » en "
        "demande un, « non » n'en admet aucun"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so a "lot" found at the end can only come from that case.
    ScratchDir scratch;
    scratch.CopyDataFile("PROGDEF.PX3");
    scratch.WriteFile("plan.csv", c.table);
    const Ran ran = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot"});
    EXPECT_EQ(ran.status, 1);
    std::string expected;
    for (const std::string& problem : c.problems)
      expected += "px3 fleet prepare : plan.csv : " + problem + "\n";
    expected += "px3 fleet prepare : rien n'est écrit\n";
    // The whole error text is compared, so a missing, additional or reordered message fails the
    // case.
    EXPECT_EQ(ran.err, expected);
    EXPECT_FALSE(std::filesystem::exists("lot"));
  }
}

// The same table as the refused case above, where both rows keep the template's identity; here
// --doublons admits it.
TEST(FleetPrepare, SharedIdentitiesWhenAllowed) {
  ScratchDir scratch;
  scratch.CopyDataFile("PROGDEF.PX3");
  scratch.WriteFile("plan.csv", "serie\n100001\n100002\n");
  const Ran ran =
      RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot", "--doublons"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  // The serial appears in the file's name but not in its content, so two rows without any other
  // value give identical files.
  EXPECT_EQ(scratch.ReadFile("lot/100001.PX3"), scratch.ReadFile("lot/100002.PX3"));
}

}  // namespace
}  // namespace px3::testing

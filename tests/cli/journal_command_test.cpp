/*
 * Lists a journal through JournalCommand, and through the full command line in one test, to check
 * which records each filter chooses and what is said when none match or an option is wrong. The
 * tests save records with Write or a store of their own, then run the listing and read its status
 * and streams. Matching records give kSuccess, an empty result kChecksFailed, and a bad option or
 * an unusable journal kUnreadable.
 */
#include "cli/commands/journal.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line.h"
#include "journal/deferred_records.h"
#include "journal/sqlite_journal.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

class JournalCommandTest : public ::testing::Test {
 protected:
  // The listing is taken by value so that its file can be pointed at the scratch journal; the
  // cases need to name only their filters.
  int Run(JournalListing listing) {
    listing.file = file;
    out.str({});
    err.str({});
    return JournalCommand(listing, {out, err});
  }
  void Write(const std::vector<journal::JournalRecord>& records) {
    // The store is local to this call, so it is destroyed before a test goes on to list the
    // journal.
    journal::SqliteJournalStore store(file, journal::JournalAccess::kWrite);
    for (const auto& r : records) store.Save(r);
  }

  testing::ScratchDir scratch;
  // Built from scratch.path(), so it has to stay declared after scratch: members are initialized
  // in declaration order.
  std::filesystem::path file = scratch.path() / "sauvegardes" / journal::kJournalFileName;
  std::ostringstream out, err;
};

TEST_F(JournalCommandTest, ExitStatusSaysWhetherAnythingMatched) {
  EXPECT_EQ(Run({}), kChecksFailed);  // no journal yet
  EXPECT_NE(err.str().find("aucun enregistrement"), std::string::npos);
  // Listing a journal that does not exist must not create one.
  EXPECT_FALSE(std::filesystem::exists(file));

  Write({{.id = "a", .operation = journal::Operation::kProgram, .started = "2025-12-22T10:40:00Z",
          .file = "/x/PROGDEF.PX3", .serial = "123456", .outcome = journal::Outcome::kSucceeded}});
  EXPECT_EQ(Run({}), kSuccess);
  EXPECT_NE(out.str().find("programmation"), std::string::npos);
  EXPECT_EQ(Run({.serial = "123456", .csv = true}), kSuccess);
  // rfind with position 0 matches only at the start: the CSV opens with the UTF-8 byte order mark,
  // then its first column title.
  EXPECT_EQ(out.str().rfind("\xEF\xBB\xBFId;", 0), 0u);
  EXPECT_EQ(Run({.serial = "654321"}), kChecksFailed);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("aucun enregistrement ne correspond"), std::string::npos);
  // The filter is the bare file name in any case: progdef.px3 finds the record whose file is
  // /x/PROGDEF.PX3.
  EXPECT_EQ(Run({.fileName = "progdef.px3"}), kSuccess);
  EXPECT_EQ(Run({.since = "2100-01-01"}), kChecksFailed);
  // A workbook instead, nothing on the standard output.
  const std::string workbook = (scratch.path() / "journal.xlsx").string();
  EXPECT_EQ(Run({.workbook = workbook}), kSuccess);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(scratch.ReadFile("journal.xlsx").rfind("PK\x03\x04", 0), 0u);  // a zip, as .xlsx are
}

TEST_F(JournalCommandTest, AWrongOptionOrAnUnreadableJournalIsStatusTwo) {
  struct Case {
    JournalListing listing;
    const char* message;
  };
  // 12345 is one digit short and 12345a has the right length but a letter. 2025-02-30 has the
  // right form but is no calendar day, so the form alone is not enough.
  const Case cases[] = {
      {{.serial = "12345"}, "--serie attend un numéro de 6 chiffres"},
      {{.serial = "12345a"}, "--serie attend un numéro de 6 chiffres"},
      {{.since = "22/12/2025"}, "--depuis attend une date AAAA-MM-JJ"},
      {{.since = "2025-02-30"}, "--depuis attend une date AAAA-MM-JJ"},
      {{.csv = true, .workbook = "j.xlsx"}, "--csv ou --xlsx, pas les deux"},
  };
  for (const Case& c : cases) {
    // No journal exists yet, which by itself would give kChecksFailed; kUnreadable shows that the
    // options are judged first.
    EXPECT_EQ(Run(c.listing), kUnreadable);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  std::filesystem::create_directories(file.parent_path());
  // This literal path has to name the same file as the fixture's file member, or the listing would
  // find no journal at all.
  scratch.WriteFile("sauvegardes/journal.sqlite", "des octets quelconques\n");
  EXPECT_EQ(Run({}), kUnreadable);
  EXPECT_NE(err.str().find(file.string() + " : ce n'est pas un journal de px3"), std::string::npos)
      << err.str();
  // A file that is not a journal is refused and keeps its content.
  EXPECT_EQ(scratch.ReadFile("sauvegardes/journal.sqlite"), "des octets quelconques\n");
}

// Every filter the technician types, in their words: each chooses its
// records; a word that is none is refused with the words it takes.
TEST_F(JournalCommandTest, TheBenchTheLotTheOperationTheOutcomeAndTheLastDay) {
  const std::string lot = "3f2a9c01d4e5b6a7980123456789abcdef0123456789abcdef0123456789abcd";
  // Records b and c share serial, bench and lot and differ in operation, outcome and day, so the
  // filters on those have to tell them apart. The three days let the order of the rows be checked.
  Write({{.id = "a", .operation = journal::Operation::kRead, .started = "2025-12-20T08:00:00Z",
          .ended = "2025-12-20T08:01:00Z", .serial = "111111",
          .outcome = journal::Outcome::kSucceeded, .bench = "banc1"},
         {.id = "b", .operation = journal::Operation::kProgram, .started = "2025-12-21T08:00:00Z",
          .ended = "2025-12-21T08:01:00Z", .serial = "222222",
          .outcome = journal::Outcome::kFailed, .reason = "le poste n'a pas répondu",
          .bench = "banc2", .lot = lot},
         {.id = "c", .operation = journal::Operation::kVerify, .started = "2025-12-22T08:00:00Z",
          .ended = "2025-12-22T08:01:00Z", .serial = "222222",
          .outcome = journal::Outcome::kSucceeded, .bench = "banc2", .lot = lot}});
  struct Case {
    JournalListing listing;
    std::vector<const char*> serials;  // in the CSV's rows, in order
  };
  // Rows come newest first: "réussi" gives c of the 22nd, then a of the 20th. Outcomes are taken
  // with or without accents, and a lot by its first characters in either case.
  const Case cases[] = {
      {{.bench = "banc1"}, {"111111"}},
      {{.lot = "3F2A9C01D4E5"}, {"222222", "222222"}},  // the 12 the listing shows
      {{.lot = lot}, {"222222", "222222"}},
      {{.operation = "programmation"}, {"222222"}},
      {{.outcome = "réussi"}, {"222222", "111111"}},
      {{.outcome = "echec"}, {"222222"}},
      {{.until = "2025-12-21"}, {"222222", "111111"}},  // that day whole
      {{.since = "2025-12-21", .until = "2025-12-21"}, {"222222"}},
      {{.bench = "banc2", .outcome = "reussi"}, {"222222"}},
  };
  for (const Case& c : cases) {
    JournalListing listing = c.listing;
    listing.csv = true;
    ASSERT_EQ(Run(listing), kSuccess) << err.str();
    std::vector<std::string> serials;
    std::istringstream rows(out.str());
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
      std::vector<std::string> cells;  // no cell here holds a ';'
      std::istringstream fields(row);
      for (std::string cell; std::getline(fields, cell, ';');) cells.push_back(cell);
      // The serial is the tenth column. at() throws on a row with fewer cells, where [] would read
      // past the end.
      serials.push_back(cells.at(9));  // Série
    }
    // The expected values become std::string first, so the text is compared and not the pointers.
    EXPECT_EQ(serials, std::vector<std::string>(c.serials.begin(), c.serials.end()))
        << c.listing.bench << c.listing.lot << c.listing.operation << c.listing.outcome;
  }
  // Four hexadecimal digits are accepted as a lot, where the three of "3f2" are refused below. The
  // lot does contain 0123, but further on, so only its beginning is matched.
  EXPECT_EQ(Run({.lot = "0123"}), kChecksFailed);
  const struct {
    JournalListing listing;
    const char* message;
  } refused[] = {
      {{.until = "2025-13-01"}, "--jusqu-au attend une date AAAA-MM-JJ"},
      {{.lot = "3f2"}, "--lot attend l'identifiant d'un lot"},
      {{.lot = "lot-de-mars"}, "--lot attend l'identifiant d'un lot"},
      {{.operation = "ecriture"}, "--operation attend l'un de : lecture, programmation,"},
      {{.outcome = "ok"}, "--resultat attend l'un de : reussi, echec,"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Run(r.listing), kUnreadable);
    EXPECT_NE(err.str().find(r.message), std::string::npos) << err.str();
    // A refused filter prints no rows, not even a CSV header.
    EXPECT_EQ(out.str(), "");
  }
}

// The command line around the listing: an empty value is refused (it
// would choose nothing, or everything); --dossier names the folder whose
// journal is listed, a fleet's for one; from a fleet's parent folder, the
// fleet's journal is pointed at.
TEST(JournalCommandLine, EmptyValuesAndTheFolderOfAFleet) {
  testing::ScratchDir scratch;
  // Puts the command name before the arguments and goes through RunCommandLine, so option parsing
  // is tested too. said is filled only when a caller passes it.
  const auto run = [](std::vector<std::string> args, std::string* said = nullptr) {
    std::ostringstream out, err;
    args.insert(args.begin(), "journal");
    const int status = RunCommandLine(args, {out, err});
    if (said) *said = err.str();
    return status;
  };
  std::string said;
  for (const char* option : {"--serie", "--depuis", "--jusqu-au", "--fichier", "--banc", "--lot",
                             "--operation", "--resultat", "--dossier", "--journal"}) {
    EXPECT_EQ(run({option, ""}, &said), kUnreadable) << option;
    EXPECT_NE(said.find(option), std::string::npos) << said;
  }
  const auto lot = scratch.path() / "lot";
  {
    // The inner block closes the store before the listings run. The journal lies under lot, not in
    // the folder the command starts from.
    journal::SqliteJournalStore store(lot / "sauvegardes" / journal::kJournalFileName,
                                      journal::JournalAccess::kWrite);
    store.Save({.id = "a", .operation = journal::Operation::kProgram,
                .started = "2025-12-22T10:40:00Z", .serial = "240101"});
  }
  // Nothing is listed from the parent folder, so the status is that of an empty result, but the
  // message gives the command to type.
  EXPECT_EQ(run({}, &said), kChecksFailed);
  EXPECT_NE(said.find("journal d'un lot dans son dossier : px3 journal --dossier lot"),
            std::string::npos)
      << said;
  EXPECT_EQ(run({"--dossier", "lot", "--serie", "240101"}, &said), kSuccess) << said;
  // A folder that does not exist is a wrong option, not an empty journal, hence the other status.
  EXPECT_EQ(run({"--dossier", "ailleurs"}, &said), kUnreadable);
  EXPECT_NE(said.find("--dossier : dossier absent : ailleurs"), std::string::npos) << said;
}

// Records the journal could not take when they were made are said by the
// listing, which does not show them yet.
TEST_F(JournalCommandTest, RecordsWaitingForTheJournalAreSaid) {
  Write({{.id = "a", .operation = journal::Operation::kRead, .started = "2025-12-20T08:00:00Z"}});
  const journal::JournalRecord waiting{
      .id = "b", .operation = journal::Operation::kRead, .started = "2025-12-21T08:00:00Z"};
  // Keep returns an empty string when the record was set aside, and the text of the problem
  // otherwise.
  ASSERT_EQ(journal::DeferredRecords(file).Keep(waiting), "");
  // Record a alone makes this a success; the waiting record is only announced, on the error
  // stream.
  EXPECT_EQ(Run({}), kSuccess);
  EXPECT_NE(err.str().find("px3 journal : 1 enregistrement différé (pas encore dans la liste) :"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("prochaine opération\n"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace px3::cli

#include "cli/commands/journal.h"

#include <gtest/gtest.h>

#include <sstream>

#include "journal/sqlite_journal.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

class JournalCommandTest : public ::testing::Test {
 protected:
  int Run(JournalListing listing) {
    listing.file = file;
    out.str({});
    err.str({});
    return JournalCommand(listing, {out, err});
  }
  void Write(const std::vector<journal::JournalRecord>& records) {
    journal::SqliteJournalStore store(file, journal::JournalAccess::kWrite);
    for (const auto& r : records) store.Save(r);
  }

  testing::ScratchDir scratch;
  std::filesystem::path file = scratch.path() / "sauvegardes" / journal::kJournalFileName;
  std::ostringstream out, err;
};

TEST_F(JournalCommandTest, ExitStatusSaysWhetherAnythingMatched) {
  EXPECT_EQ(Run({}), kChecksFailed);  // no journal yet
  EXPECT_NE(err.str().find("aucun enregistrement"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file));

  Write({{.id = "a", .operation = journal::Operation::kProgram, .started = "2025-12-22T10:40:00Z",
          .file = "/x/PROGDEF.PX3", .serial = "123456", .outcome = journal::Outcome::kSucceeded}});
  EXPECT_EQ(Run({}), kSuccess);
  EXPECT_NE(out.str().find("programmation"), std::string::npos);
  EXPECT_EQ(Run({.serial = "123456", .csv = true}), kSuccess);
  EXPECT_EQ(out.str().rfind("\xEF\xBB\xBFId;", 0), 0u);
  EXPECT_EQ(Run({.serial = "654321"}), kChecksFailed);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("aucun enregistrement ne correspond"), std::string::npos);
  EXPECT_EQ(Run({.fileName = "progdef.px3"}), kSuccess);
  EXPECT_EQ(Run({.since = "2100-01-01"}), kChecksFailed);
}

TEST_F(JournalCommandTest, AWrongOptionOrAnUnreadableJournalIsStatusTwo) {
  struct Case {
    JournalListing listing;
    const char* message;
  };
  const Case cases[] = {
      {{.serial = "12345"}, "--serie attend un numéro de 6 chiffres"},
      {{.serial = "12345a"}, "--serie attend un numéro de 6 chiffres"},
      {{.since = "22/12/2025"}, "--depuis attend une date AAAA-MM-JJ"},
      {{.since = "2025-02-30"}, "--depuis attend une date AAAA-MM-JJ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.listing), kUnreadable);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  std::filesystem::create_directories(file.parent_path());
  scratch.WriteFile("sauvegardes/journal.sqlite", "des octets quelconques\n");
  EXPECT_EQ(Run({}), kUnreadable);
  EXPECT_NE(err.str().find(file.string() + " : ce n'est pas un journal de px3"), std::string::npos)
      << err.str();
  EXPECT_EQ(scratch.ReadFile("sauvegardes/journal.sqlite"), "des octets quelconques\n");
}

}  // namespace
}  // namespace px3::cli

// The commands of the named fields on real files: export, import, get, set,
// channels, and diff by keys.
#include "cli/commands/field_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands/file_commands.h"
#include "image/config_file.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

class FieldCommandsTest : public ::testing::Test {
 protected:
  FieldCommandsTest() {
    scratch.CopyDataFile("PROGDEF.PX3");
    EXPECT_TRUE(ReadConfigFile(scratch.path() / "PROGDEF.PX3", factory).ok());
  }
  int Run(const std::function<int(CommandStreams)>& command) {
    out.str({});
    err.str({});
    return command({out, err});
  }
  std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }

  testing::ScratchDir scratch;
  EepromImage factory{};
  std::ostringstream out, err;
};

TEST_F(FieldCommandsTest, AnEditedExportImportsToAFileThatDiffersByExactlyTheEditedFields) {
  ASSERT_EQ(Run([&](CommandStreams s) { return ExportCommand("PROGDEF.PX3", factory, {}, s); }),
            kSuccess);
  std::string text = Replaced(out.str(), "emission = \"165,21250\"", "emission = \"165,22500\"");
  text = Replaced(text, "tons = \"21437\"", "tons = \"21438\"");
  scratch.WriteFile("p.toml", text);
  ASSERT_EQ(Run([&](CommandStreams s) { return ImportCommand("p.toml", factory, "NEW.PX3", s); }),
            kSuccess)
      << err.str();
  EXPECT_EQ(Run([&](CommandStreams s) {
              return DiffCommand("PROGDEF.PX3", "NEW.PX3", s, {.byKeys = true});
            }),
            kChecksFailed);
  EXPECT_EQ(out.str(),
            "--- PROGDEF.PX3\n+++ NEW.PX3\n"
            "- canal.03.emission = 165,21250\n+ canal.03.emission = 165,22500\n"
            "- sequence.identite.tons = 21437\n+ sequence.identite.tons = 21438\n");
}

TEST_F(FieldCommandsTest, ARefusedImportSaysWhereAndWritesNothing) {
  scratch.WriteFile("p.toml", "[canal.03]\nemission = \"300\"\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return ImportCommand("p.toml", factory, "NEW.PX3", s); }),
            kUnreadable);
  EXPECT_NE(err.str().find("ligne 2, clé canal.03.emission : hors de la bande"), std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "NEW.PX3"));
}

TEST_F(FieldCommandsTest, SetChangesTheFileAndGetReadsItBack) {
  EXPECT_EQ(Run([&](CommandStreams s) {
              return SetCommand("PROGDEF.PX3", {"option.decodage_en_cours_de_com=oui"}, "NEW.PX3", s);
            }),
            kSuccess)
      << err.str();
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("NEW.PX3", {"option.decodage_en_cours_de_com"}, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), "oui\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("NEW.PX3", {"canal.01"}, s); }), kSuccess);
  EXPECT_EQ(out.str().substr(0, 52), "canal.01.present = oui\ncanal.01.emission = 156,52500");
  // The source file is as it was.
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("PROGDEF.PX3", {"option.decodage_en_cours_de_com"}, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), "non\n");
}

TEST_F(FieldCommandsTest, SetRefusesWhatTheScreensRefuseAndWritesNothing) {
  const std::string before = scratch.ReadFile("PROGDEF.PX3");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"canal.03.ctcss_emission=40", "hors limites"},
      {"canal.03.nom=x", "clé inconnue"},
      {"option.appel_de_groupe", "CLE=VALEUR attendu"},
      {"sequence.etat.variables=[1,", "valeur mal formée"},
  };
  for (const auto& [assignment, reason] : cases) {
    EXPECT_EQ(Run([&](CommandStreams s) {
                return SetCommand("PROGDEF.PX3", {"option.appel_general=oui", assignment}, {}, s);
              }),
              kUnreadable);
    EXPECT_NE(err.str().find(reason), std::string::npos) << assignment << " -> " << err.str();
    EXPECT_EQ(scratch.ReadFile("PROGDEF.PX3"), before);
  }
}

TEST_F(FieldCommandsTest, SetWritesEvenWhenAChecksNowFailsAndSaysWhich) {
  EXPECT_EQ(Run([&](CommandStreams s) {
              return SetCommand("PROGDEF.PX3", {"fonctionnalites.canal_preferentiel=9"}, {}, s);
            }),
            kSuccess);
  EXPECT_NE(err.str().find("contrôle 4 non passé : numéro de canal préférentiel"), std::string::npos)
      << err.str();
  EXPECT_EQ(Run([&](CommandStreams s) {
              return GetCommand("PROGDEF.PX3", {"fonctionnalites.canal_preferentiel"}, s);
            }),
            kSuccess);
  EXPECT_EQ(out.str(), "9\n");
}

TEST_F(FieldCommandsTest, ChannelsRoundTripThroughASpreadsheetFile) {
  ASSERT_EQ(Run([&](CommandStreams s) { return ChannelsExportCommand("PROGDEF.PX3", "plan.csv", s); }),
            kSuccess);
  EXPECT_EQ(scratch.ReadFile("plan.csv").substr(0, 6), "canal;");
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ChannelsImportCommand("PROGDEF.PX3", "plan.csv", "SAME.PX3", s);
            }),
            kSuccess)
      << err.str();
  EXPECT_EQ(scratch.ReadFile("SAME.PX3"), scratch.ReadFile("PROGDEF.PX3"));

  scratch.WriteFile("short.csv", "canal;emission;reception\r\n1;156,525;156,525\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ChannelsImportCommand("PROGDEF.PX3", "short.csv", "ONE.PX3", s);
            }),
            kSuccess);
  // The abbreviated numbers name channels 2 and 4, now absent.
  EXPECT_NE(err.str().find("contrôle 8 non passé"), std::string::npos) << err.str();

  scratch.WriteFile("bad.csv", "canal;emission\r\n1;abc\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ChannelsImportCommand("PROGDEF.PX3", "bad.csv", "BAD.PX3", s);
            }),
            kUnreadable);
  EXPECT_NE(err.str().find("ligne 2, colonne 2 (emission)"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "BAD.PX3"));
}

}  // namespace
}  // namespace px3::cli

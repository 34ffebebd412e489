// The commands of the named fields on real files: export, import, get, set,
// channels, and diff by keys.
#include "cli/commands/field_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands/file_commands.h"
#include "image/config_file.h"
#include "platform/text/wrapped_text.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

// Gives each test its own copy of the factory file on disk and the same content as an image in
// memory, the form in which the export and import commands take it.
class FieldCommandsTest : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a constructor
  // does not allow.
  FieldCommandsTest() {
    scratch.CopyDataFile("PROGDEF.PX3");
    EXPECT_TRUE(ReadConfigFile(scratch.path() / "PROGDEF.PX3", factory).ok());
  }
  // Both streams are emptied first, so out and err hold the text of the last command alone. A test
  // that needs an earlier output has to copy it before the next Run.
  int Run(const std::function<int(CommandStreams)>& command) {
    out.str({});
    err.str({});
    return command({out, err});
  }
  // Changes the first occurrence only. A text not found fails the test and comes back unchanged,
  // so an edit that misses cannot go unnoticed.
  std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }

  // Also the working directory of the test, which is why commands are given bare file names.
  testing::ScratchDir scratch;
  EepromImage factory{};
  std::ostringstream out, err;
};

TEST_F(FieldCommandsTest, AnEditedExportImportsToAFileThatDiffersByExactlyTheEditedFields) {
  ASSERT_EQ(Run([&](CommandStreams s) { return ExportCommand("PROGDEF.PX3", factory, {}, s); }),
            kSuccess);
  // The factory image supplies what a text does not change, and these edits are made in a full
  // export; the first occurrence of this frequency belongs to channel 3, as the comparison below
  // shows.
  std::string text = Replaced(out.str(), "emission = \"165,21250\"", "emission = \"165,22500\"");
  text = Replaced(text, "tons = \"21437\"", "tons = \"21438\"");
  scratch.WriteFile("p.toml", text);
  ASSERT_EQ(Run([&](CommandStreams s) { return ImportCommand("p.toml", factory, "NEW.PX3", s); }),
            kSuccess)
      << err.str();
  // kChecksFailed is the answer for files that differ, not an error. The whole output is compared,
  // so a third field changed by the round trip would show.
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
              // With an output named, the changed configuration goes there and the source is left
              // alone; an empty output name means the source file itself.
              return SetCommand("PROGDEF.PX3", {"option.decodage_en_cours_de_com=oui"}, "NEW.PX3", s);
            }),
            kSuccess)
      << err.str();
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("NEW.PX3", {"option.decodage_en_cours_de_com"}, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), "oui\n");
  // A full key prints its bare value, ready for a script; a prefix such as canal.01 prints "key =
  // value" lines, since several fields answer to it.
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("NEW.PX3", {"canal.01"}, s); }), kSuccess);
  // The first line has 23 characters with its line end, the second 29 up to the end of the
  // frequency: 52 in all.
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
                // A good assignment stands before the bad one and the output is the file itself.
                // The unchanged content shows that the assignments are all accepted before
                // anything is written.
                return SetCommand("PROGDEF.PX3", {"option.appel_general=oui", assignment}, {}, s);
              }),
              kUnreadable);
    EXPECT_NE(err.str().find(reason), std::string::npos) << assignment << " -> " << err.str();
    EXPECT_EQ(scratch.ReadFile("PROGDEF.PX3"), before);
  }
}

// A refused value and a failed check differ: this number can be stored, so it is written and the
// command succeeds, with a warning that names the check. Reading it back shows that it was kept.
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
  // The columns are separated by semicolons because the frequencies use a decimal comma.
  ASSERT_EQ(Run([&](CommandStreams s) { return ChannelsExportCommand("PROGDEF.PX3", "plan.csv", s); }),
            kSuccess);
  EXPECT_EQ(scratch.ReadFile("plan.csv").substr(0, 6), "canal;");
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ChannelsImportCommand("PROGDEF.PX3", "plan.csv", "SAME.PX3", s);
            }),
            kSuccess)
      << err.str();
  // Byte for byte the same file: a plan exported and imported unedited loses nothing.
  EXPECT_EQ(scratch.ReadFile("SAME.PX3"), scratch.ReadFile("PROGDEF.PX3"));

  // An imported plan replaces the whole set of channels. With one line in it, channel 1 remains
  // and the others become absent, yet the import succeeds and only warns.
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

namespace px3::cli {
namespace {

// Each line of a message within 80 columns.
bool Within80(const std::string& text) {
  // TextColumns counts columns and not bytes, as accented letters need.
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without a line end gives npos, which min turns into the text's size. In "ab\ncd"
    // the ends are 2 and 5, and start goes 0, 3, 6, past the end.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (TextColumns(std::string_view(text).substr(start, end - start)) > kTextColumns) return false;
    start = end + 1;
  }
  return true;
}

TEST_F(FieldCommandsTest, SetStoresEachValueAsGivenOrWritesNothingAndSaysWhy) {
  const std::string before = scratch.ReadFile("PROGDEF.PX3");
  // Many of these are well formed but could not be kept as typed: a channel that would read back
  // as absent, an option that follows the tones, tones for fleets not in service. Each is refused
  // with its reason instead of being stored as something else, and a key given twice is refused
  // rather than letting the last one win.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"canal.05.present=oui"}, "canal.05.present = \"oui\" : serait relu \"non\""},
      {{"option.transfert_autorise=oui"}, "suit les tons"},
      {{"sequence.flotte.tons=12345"}, "les flottes ne sont pas en service"},
      {{"affichage.standard=HK"}, "symbole obligatoire absent : M"},
      {{"canal.01.emission=150, 5"}, "blanc dans le nombre"},
      {{"option.appel_general=oui", "option.appel_general=non"}, "clé donnée deux fois"},
      {{"fonctionnalites.marche_arret=x"}, "attendu"},
  };
  for (const auto& [assignments, reason] : cases) {
    SCOPED_TRACE(assignments.front());
    EXPECT_EQ(Run([&](CommandStreams s) { return SetCommand("PROGDEF.PX3", assignments, {}, s); }),
              kUnreadable);
    EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("rien n'est écrit"), std::string::npos) << err.str();
    EXPECT_TRUE(Within80(err.str())) << err.str();
    EXPECT_EQ(scratch.ReadFile("PROGDEF.PX3"), before);
  }
  // Given in any order, set in the menus' order: the fleets, then their tones.
  EXPECT_EQ(Run([&](CommandStreams s) {
              // These tones were refused above when given alone. Here the option that puts the
              // fleets in service comes in the same command, so they are accepted.
              return SetCommand("PROGDEF.PX3",
                                {"sequence.flotte.tons=12345", "option.flottes_dans_le_reseau=oui"},
                                "NEW.PX3", s);
            }),
            kSuccess)
      << err.str();
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("NEW.PX3", {"sequence.flotte.tons"}, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), "12345\n");
}

TEST_F(FieldCommandsTest, ExportReadsStandardInputAndSaysWhereItComesFrom) {
  ASSERT_EQ(Run([&](CommandStreams s) { return ExportCommand("PROGDEF.PX3", factory, {}, s); }),
            kSuccess);
  // Copied now, because the next Run empties the stream.
  const std::string fromFile = out.str();
  std::istringstream in(scratch.ReadFile("PROGDEF.PX3"));
  ASSERT_EQ(Run([&](CommandStreams s) {
              // The streams are built anew to add an input, which Run does not supply. The last
              // argument holds the version and the factory file's digest to write in the export's
              // header.
              return ExportCommand("-", factory, {}, {s.out, s.err, &in}, {"9.9", std::string(64, 'c')});
            }),
            kSuccess)
      << err.str();
  EXPECT_NE(out.str().find("# Exporté par px3 9.9."), std::string::npos);
  EXPECT_NE(out.str().find("configuration d'usine : " + std::string(64, 'c')), std::string::npos);
  // The comparison starts at the first table header. The comment lines above it name the version
  // and the digest, which differ between the two exports.
  EXPECT_EQ(out.str().substr(out.str().find("\n[")), fromFile.substr(fromFile.find("\n[")));
}

TEST_F(FieldCommandsTest, ImportSaysATextOfAnotherFactoryFile) {
  ASSERT_EQ(Run([&](CommandStreams s) {
              // The digest goes into the exported text, where a later import can compare it with
              // the digest of its own factory file.
              return ExportCommand("PROGDEF.PX3", factory, "p.toml", s, {"1", std::string(64, 'a')});
            }),
            kSuccess);
  EXPECT_EQ(Run([&](CommandStreams s) {
              // Another digest is worth a warning, not a refusal: the import succeeds and writes
              // its file.
              return ImportCommand("p.toml", factory, "NEW.PX3", s,
                                   {.factorySha256 = std::string(64, 'b')});
            }),
            kSuccess);
  EXPECT_NE(err.str().find("exporté avec une autre configuration d'usine"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("aaaaaaaaaaaa…"), std::string::npos) << err.str();
  EXPECT_EQ(scratch.ReadFile("NEW.PX3"), scratch.ReadFile("PROGDEF.PX3"));
  // The same factory file: nothing to say.
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ImportCommand("p.toml", factory, "NEW.PX3", s,
                                   {.factorySha256 = std::string(64, 'a')});
            }),
            kSuccess);
  EXPECT_EQ(err.str(), "");
}

TEST_F(FieldCommandsTest, ImportControlNamesEveryProblemAndWritesNothing) {
  scratch.WriteFile("p.toml",
                    "[canal.03]\nemission = \"300\"\nnom = 1\n[option]\nappel_general = \"peut-être\"\n");
  EXPECT_EQ(Run([&](CommandStreams s) {
              // With checkOnly the reading goes on after a fault so that one run reports them all,
              // and no output name is needed.
              return ImportCommand("p.toml", factory, {}, s, {.checkOnly = true});
            }),
            kUnreadable);
  EXPECT_EQ(out.str(), "");
  const std::string said = err.str();
  // The positions in the text are compared, so the problems must come in the order of the file's
  // lines.
  const std::size_t second = said.find("ligne 3, clé canal.03.nom : clé inconnue");
  EXPECT_LT(said.find("ligne 2, clé canal.03.emission"), second) << said;
  EXPECT_LT(second, said.find("ligne 5, clé option.appel_general")) << said;
  EXPECT_NE(said.find("3 problèmes ; rien n'est écrit"), std::string::npos) << said;
  EXPECT_TRUE(Within80(said)) << said;

  // With no problem the command still says so, on the error stream; standard output stays empty in
  // both cases.
  scratch.WriteFile("good.toml", "[option]\nappel_general = \"oui\"\n");
  EXPECT_EQ(Run([&](CommandStreams s) {
              return ImportCommand("good.toml", factory, {}, s, {.checkOnly = true});
            }),
            kSuccess);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "px3 import : good.toml : aucun problème\n");
}

TEST_F(FieldCommandsTest, ImportOfAnEndlessStandardInputStopsAtItsCap) {
  // 5 MiB of comment signs, with no line end, stand in for an input that never stops.
  std::istringstream in(std::string(5 * 1024 * 1024, '#'));
  EXPECT_EQ(Run([&](CommandStreams s) { return ImportCommand("-", factory, {}, {s.out, s.err, &in}); }),
            kUnreadable);
  EXPECT_NE(err.str().find("plus de 4 Mo"), std::string::npos) << err.str();
  // The position shows how much was taken: the cap plus some room for reading in blocks, 4264304
  // bytes, well below the 5242880 available. On a failed stream tellg() gives -1, a huge number
  // once unsigned, and the test fails.
  EXPECT_LT(static_cast<std::size_t>(in.tellg()), 4u * 1024 * 1024 + 70000);
}

TEST_F(FieldCommandsTest, GetGivesJsonForAScript) {
  EXPECT_EQ(Run([&](CommandStreams s) {
              // The names overlap on purpose: a full key, a group, and the channel that holds the
              // first key. The final true asks for JSON.
              return GetCommand("PROGDEF.PX3", {"canal.01.emission", "sequence.flotte", "canal.01"}, s,
                                true);
            }),
            kSuccess);
  const std::string json = out.str();
  EXPECT_EQ(json.front(), '{');
  EXPECT_NE(json.find("\n  \"canal.01.emission\": \"156,52500\",\n"), std::string::npos) << json;
  // A value that has no plain form is given as an object with its raw number, and a list of
  // numbers as a JSON array.
  EXPECT_NE(json.find("\"sequence.flotte.standard\": {\"brut\": 15}"), std::string::npos) << json;
  EXPECT_NE(json.find("\"sequence.flotte.durees\": [100, 100, 100, 100, 100]"), std::string::npos);
  // Each key once, though two prefixes name it.
  EXPECT_EQ(json.find("canal.01.emission"), json.rfind("canal.01.emission"));
  EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

TEST_F(FieldCommandsTest, DiffByKeysNamesTheDisplaysOwnBytesByItsKey) {
  // "K" hidden under "A" on two cells: the same layout, two images.
  EepromImage a = factory, b = factory;
  // Only the low four bits change, to 3 in one image and 4 in the other, and the high four keep
  // the factory value. A byte 0xA7 would become 0xA3 and 0xA4.
  a[0x013] = static_cast<std::uint8_t>((a[0x013] & 0xF0) | 3);
  b[0x013] = static_cast<std::uint8_t>((b[0x013] & 0xF0) | 4);
  ASSERT_TRUE(WriteConfigFile(scratch.path() / "A.PX3", a).ok());
  ASSERT_TRUE(WriteConfigFile(scratch.path() / "B.PX3", b).ok());
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("A.PX3", "B.PX3", s, {.byKeys = true}); }),
            kChecksFailed);
  // Both images show the same layout, so printing the field's value would give two equal lines.
  // The raw byte is printed instead, under the display's key and not as a byte without a field.
  EXPECT_NE(out.str().find("- affichage.standard (octet 0x013) = 0x"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("sans_champ.0x013"), std::string::npos) << out.str();
}

TEST_F(FieldCommandsTest, ANameWithALineEndStaysOnItsMessagesLine) {
  // A line end is legal in a file name. Shown as it is, it would split the message in two, so it
  // appears as a question mark.
  EXPECT_EQ(Run([&](CommandStreams s) { return ImportCommand("a\nb.toml", factory, {}, s); }),
            kUnreadable);
  EXPECT_NE(err.str().find("a?b.toml"), std::string::npos) << err.str();
  // The same holds for a key typed on the command line.
  EXPECT_EQ(Run([&](CommandStreams s) { return SetCommand("PROGDEF.PX3", {"canal\n01=1"}, {}, s); }),
            kUnreadable);
  EXPECT_NE(err.str().find("canal?01"), std::string::npos) << err.str();
}

TEST_F(FieldCommandsTest, AFileThatGoesOnPastItsLastLineIsSaid) {
  // Two configurations end to end: the first 510 lines are read as the file, and what follows is
  // left out with a notice while the command still succeeds.
  scratch.WriteFile("TWO.PX3", scratch.ReadFile("PROGDEF.PX3") + scratch.ReadFile("PROGDEF.PX3"));
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("TWO.PX3", {"divers.type_de_poste"}, s); }),
            kSuccess);
  EXPECT_EQ(err.str(), "px3 : TWO.PX3 : lignes au-delà de la 510e ignorées\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return GetCommand("PROGDEF.PX3", {"divers.type_de_poste"}, s); }),
            kSuccess);
  // The plain file gives no notice, so the warning depends on the extra lines.
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace px3::cli

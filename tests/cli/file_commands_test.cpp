#include "cli/file_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "checks/printout_text.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "platform/printer.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() {
    scratch.CopyDataFile("PROGDEF.PX3");
    EXPECT_TRUE(ReadConfigFile(scratch.path() / "PROGDEF.PX3", factory).ok());
  }
  // PROGDEF.PX3 with some bytes changed, saved as `name`.
  std::filesystem::path Changed(const char* name,
                                std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    EepromImage image = factory;
    for (auto [index, value] : bytes) image[index] = value;
    EXPECT_TRUE(WriteConfigFile(scratch.path() / name, image).ok());
    return scratch.path() / name;
  }
  int Run(const std::function<int(CommandStreams)>& command) {
    out.str({});
    err.str({});
    return command({out, err});
  }

  testing::ScratchDir scratch;
  EepromImage factory{};
  std::ostringstream out, err;
};

TEST_F(FileCommandsTest, CheckPassesTheFactoryFileAndNamesTheFirstFailure) {
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand("PROGDEF.PX3", s); }), kSuccess);
  EXPECT_NE(out.str().find("contrôles de cohérence passés"), std::string::npos);

  const auto noType = Changed("SANS_TYPE.PX3", {{0x136, 7}});
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand(noType, s); }), kChecksFailed);
  EXPECT_NE(err.str().find("contrôle 1 non passé : type de poste non défini"), std::string::npos)
      << err.str();

  scratch.WriteFile("COURT.PX3", "1\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand("COURT.PX3", s); }), kUnreadable);
}

TEST_F(FileCommandsTest, PrintWritesThePrintoutToAFileOrStandardOutput) {
  const std::string expected =
      PrintoutText(factory, [&] {
        RadioConfig config;
        DecodeImage(factory, config);
        return config.display;
      }(), "PROGDEF.PX3", "123456");
  PrintTarget toFile{"", "sortie.txt", false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "123456", toFile, s); }),
            kSuccess)
      << err.str();
  EXPECT_EQ(scratch.ReadFile("sortie.txt"), expected);

  PrintTarget toTerminal{"", "-", true};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "123456", toTerminal, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), PrintoutAsUtf8(expected));

  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "12a", toFile, s); }),
            kUnreadable);
  PrintTarget absentDevice{scratch.path().string() + "/absent/lp0", std::nullopt, false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "", absentDevice, s); }),
            kUnreadable);
  EXPECT_NE(err.str().find("imprimante non prête"), std::string::npos) << err.str();

  // PX3_PRINTER naming a regular file: refused, the file left as it was.
  scratch.WriteFile("notes.txt", "notes");
  PrintTarget regularFile{(scratch.path() / "notes.txt").string(), std::nullopt, false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "", regularFile, s); }),
            kUnreadable);
  EXPECT_EQ(err.str(), "px3 : PX3_PRINTER désigne un fichier : écrivez file:CHEMIN\n");
  EXPECT_EQ(scratch.ReadFile("notes.txt"), "notes");
}

TEST_F(FileCommandsTest, DiffNamesTheFieldsThatDifferThenTheBytesNoFieldShows) {
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", "PROGDEF.PX3", s); }),
            kSuccess);
  EXPECT_TRUE(out.str().empty());

  // Channel 1 loses its scanning flag; a tone of the call sequence changes;
  // byte 0x001 belongs to no field.
  const auto changed = Changed("AUTRE.PX3", {{0x137, 3},
                                             {0x22 + 27 + 1, 0x12},
                                             {0x001, static_cast<std::uint8_t>(factory[0x001] + 1)}});
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", changed, s); }),
            kChecksFailed);
  const std::string text = out.str();
  EXPECT_NE(text.find("Canal 1\n  - Présence du SCANNING          : oui\n"
                      "  + Présence du SCANNING          : non\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Séquence appel\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Octets sans champ affiché\n  0x0001 : "), std::string::npos) << text;
  EXPECT_EQ(text.find("0x0137"), std::string::npos) << "a byte a field shows is not listed again";

  scratch.WriteFile("COURT.PX3", "1\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", "COURT.PX3", s); }),
            kUnreadable);
}

}  // namespace
}  // namespace px3::cli

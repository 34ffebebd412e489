/*
 * Runs the check, print and diff commands on files in a scratch folder, then compares their exit
 * status and French text with what is expected. Before each test the fixture reads PROGDEF.PX3
 * into factory, and the faulty or differing files are derived from that image, by raw byte or
 * through RadioConfig. Commands go through Run, which empties both streams first, so an
 * expectation must come before the next run. The status separates kSuccess, kChecksFailed for a
 * failed check or a difference, and kUnreadable for input or output that cannot be used.
 */
#include "cli/commands/file_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/printout_text.h"
#include "image/codec.h"
#include "image/codec_channels.h"
#include "image/config_file.h"
#include "platform/printing/printer.h"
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
    // Bytes are set directly in the image, without EncodeImage, so a test can also change a byte
    // that belongs to no field.
    for (auto [index, value] : bytes) image[index] = value;
    EXPECT_TRUE(WriteConfigFile(scratch.path() / name, image).ok());
    return scratch.path() / name;
  }
  // PROGDEF.PX3 with its configuration changed, saved as `name`.
  std::filesystem::path Edited(const char* name, const std::function<void(RadioConfig&)>& edit) {
    RadioConfig config;
    DecodeImage(factory, config);
    edit(config);
    // Encoding over a copy of the factory image leaves the bytes EncodeImage does not write at
    // their factory value, so a later diff shows the edit alone.
    EepromImage image = factory;
    EncodeImage(config, image);
    EXPECT_TRUE(WriteConfigFile(scratch.path() / name, image).ok());
    return scratch.path() / name;
  }
  int Run(const std::function<int(CommandStreams)>& command) {
    // str({}) drops the text of the previous command; without it the whole-text comparisons and
    // the empty() checks would see older output.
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

  // Byte 0x136 holds the radio type: 7 brings the same message as radioType = 7 does in the next
  // test.
  const auto noType = Changed("SANS_TYPE.PX3", {{0x136, 7}});
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand(noType, s); }), kChecksFailed);
  EXPECT_NE(err.str().find("contrôle 1 non passé : type de poste non défini"), std::string::npos)
      << err.str();

  // A file too short to be an image gives kUnreadable, not kChecksFailed: no check could be made
  // on it.
  scratch.WriteFile("COURT.PX3", "1\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand("COURT.PX3", s); }), kUnreadable);
}

TEST_F(FileCommandsTest, AFailedCheckSaysItsLinesNamesItsChannelAndEndsThere) {
  struct Case {
    std::function<void(RadioConfig&)> edit;
    std::string said;  // the whole message
  };
  // The channel numbers in the messages count from 1: channels[3] is said as "canal 4", while
  // preferredChannel already holds such a number, so 9 is said as 9.
  const Case cases[] = {
      {[](RadioConfig& c) { c.typeAndCode.radioType = 7; },
       "px3 : contrôle 1 non passé : type de poste non défini\n"},
      {[](RadioConfig& c) { c.channelPlan.channels[3].rxHundredKHz = 4400; },
       "px3 : contrôle 3 non passé : fréquences des canaux  incompatibles\n"
       "      avec le type de poste (canal 4)\n"},
      {[](RadioConfig& c) { c.functionalities.preferredChannel = 9; },
       "px3 : contrôle 4 non passé : numéro de canal préférentiel\n"
       "      associé à un canal non défini (canal 9)\n"},
  };
  for (const Case& c : cases) {
    const auto file = Edited("ERREUR.PX3", c.edit);
    EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand(file, s); }), kChecksFailed);
    // The whole text is compared, not searched, so a message from a later check would make this
    // fail.
    EXPECT_EQ(err.str(), c.said);
    EXPECT_TRUE(out.str().empty());
  }
}

// A file of type 4 fails the frequency check, as it does once loaded in the
// screens: a type without a band of its own takes none.
TEST_F(FileCommandsTest, AFileOfTypeFourFailsTheFrequencies) {
  const auto typeFour = Changed("TYPE4.PX3", {{0x136, 4}});
  EXPECT_EQ(Run([&](CommandStreams s) { return CheckCommand(typeFour, s); }), kChecksFailed);
  // Reaching check 3 means type 4 got through check 1, where type 7 stops.
  EXPECT_NE(err.str().find("contrôle 3 non passé"), std::string::npos) << err.str();
}

TEST_F(FileCommandsTest, PrintWritesThePrintoutToAFileOrStandardOutput) {
  // The lambda runs at once and only serves to pull the display settings out of the decoded image,
  // since PrintoutText takes them beside the raw bytes.
  const std::string expected =
      PrintoutText(factory, [&] {
        RadioConfig config;
        DecodeImage(factory, config);
        return config.display;
      }(), "PROGDEF.PX3", "123456");
  OutputFile file("sortie.txt", out);
  // With false as the last member the file receives the bytes of PrintoutText unchanged; with
  // true, as in toTerminal below, they come out as UTF-8.
  PrintTarget toFile{"", &file, false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "123456", toFile, s); }),
            kSuccess)
      << err.str();
  EXPECT_EQ(scratch.ReadFile("sortie.txt"), expected);

  // "-" writes to the fixture's own out stream, the one Run empties, so the text compared below is
  // the printout and nothing else.
  OutputFile standard("-", out);
  PrintTarget toTerminal{"", &standard, true};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "123456", toTerminal, s); }),
            kSuccess);
  EXPECT_EQ(out.str(), PrintoutAsUtf8(expected));

  // A serial number with a letter in it is refused. The empty one used below is not what fails
  // there: the messages checked are about the printer.
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "12a", toFile, s); }),
            kUnreadable);
  // The parent folder does not exist, so the device cannot be opened whatever the user's rights. A
  // null output file sends the printout to the device path.
  PrintTarget absentDevice{scratch.path().string() + "/absent/lp0", nullptr, false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "", absentDevice, s); }),
            kUnreadable);
  // It says how a printer is chosen.
  for (const char* said : {"imprimante non prête", "PX3_PRINTER", "lpstat -d", "-o SORTIE"})
    EXPECT_NE(err.str().find(said), std::string::npos) << err.str();

  // PX3_PRINTER naming a regular file: refused, the file left as it was.
  scratch.WriteFile("notes.txt", "notes");
  PrintTarget regularFile{(scratch.path() / "notes.txt").string(), nullptr, false};
  EXPECT_EQ(Run([&](CommandStreams s) { return PrintCommand("PROGDEF.PX3", "", regularFile, s); }),
            kUnreadable);
  EXPECT_EQ(err.str(), "px3 : PX3_PRINTER désigne un fichier : écrivez file:CHEMIN\n");
  EXPECT_EQ(scratch.ReadFile("notes.txt"), "notes");
}

TEST_F(FileCommandsTest, DiffNamesTheFieldsThatDifferThenTheBytesNoFieldShows) {
  // A file compared with itself gives success and prints nothing; a difference gives
  // kChecksFailed.
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", "PROGDEF.PX3", s); }),
            kSuccess);
  EXPECT_TRUE(out.str().empty());

  // Channel 1 loses its scanning flag; a tone of the call sequence changes;
  // byte 0x001 belongs to no field.
  const auto changed = Changed("AUTRE.PX3", {{0x137, 3},
                                             {0x22 + 27 + 1, 0x12},
                                             {0x001, static_cast<std::uint8_t>(factory[0x001] + 1)}});
  // The tone byte is 0x22 + 27 + 1 = 0x3E. Adding 1 to byte 0x001 and casting back wraps 0xFF to
  // 0x00, so it differs from the factory value whatever that is.
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", changed, s); }),
            kChecksFailed);
  const std::string text = out.str();
  // The "-" line carries the value of the first file named and the "+" line that of the second.
  EXPECT_NE(text.find("Canal 1\n  - Présence du SCANNING          : oui\n"
                      "  + Présence du SCANNING          : non\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Séquence appel\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Octets différents qu'aucun champ affiché n'explique\n  0x0001 : "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("0x0137"), std::string::npos) << "a byte a field shows is not listed again";

  scratch.WriteFile("COURT.PX3", "1\r\n");
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", "COURT.PX3", s); }),
            kUnreadable);
}

// A programmed byte that no field shows is listed even when fields differ
// too: here the access code, and bit 3 of 0x01D, which no area owns.
TEST_F(FileCommandsTest, DiffListsTheBytesNoFieldExplainsEvenBesideFieldsThatDiffer) {
  // XOR flips one bit, so each byte is sure to differ from the factory file: 0x08 is bit 3, and 1
  // is bit 0.
  const auto changed = Changed(
      "AUTRE.PX3", {{0x008, static_cast<std::uint8_t>(factory[0x008] ^ 1)},
                    {0x01D, static_cast<std::uint8_t>(factory[0x01D] ^ 0x08)}});
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", changed, s); }),
            kChecksFailed);
  const std::string text = out.str();
  EXPECT_NE(text.find("Divers\n  - "), std::string::npos) << text;
  const std::size_t bytes = text.find("Octets différents qu'aucun champ affiché n'explique\n");
  // An assertion that stops the test, because the position found is where the next search starts.
  ASSERT_NE(bytes, std::string::npos) << text;
  // Searching from the heading onward proves the byte is listed under it, not merely somewhere in
  // the text.
  EXPECT_NE(text.find("  0x001D : ", bytes), std::string::npos) << text;
  EXPECT_EQ(text.find("0x0008"), std::string::npos) << "the access code shows: " << text;
}

TEST_F(FileCommandsTest, DiffOfAChannelGoneKeepsTheBlankOfItsPresence) {
  // Index 0 is "Canal 1" in the output. Its presence and both frequencies change together, and the
  // last expectation checks that none of those bytes is listed as unexplained.
  const auto without = Edited("SANS_CANAL.PX3", [](RadioConfig& c) {
    ChannelRecord& last = c.channelPlan.channels[0];
    last.present = false;
    last.txHundredKHz = last.rxHundredKHz = kNoFrequency;
  });
  EXPECT_EQ(Run([&](CommandStreams s) { return DiffCommand("PROGDEF.PX3", without, s); }),
            kChecksFailed);
  EXPECT_NE(out.str().find("Canal 1\n  - Présence du canal : oui\n  + Présence du canal : non\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("Octets différents"), std::string::npos)
      << "a channel's bytes are explained by its fields: " << out.str();
}

}  // namespace
}  // namespace px3::cli

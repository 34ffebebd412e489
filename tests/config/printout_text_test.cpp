// The printout's text: the factory configuration against its golden file,
// and the header and frequency rules on small images.
#include "config/printout_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "image/codec.h"
#include "image/default_config.h"
#include "platform/text/cp437.h"
#include "platform/printing/printer.h"
#include "scratch_dir.h"
#include "test_images.h"

namespace px3::testing {
namespace {

// The golden file holds the printout of data/PROGDEF.PX3 as the spooler gets
// it (UTF-8, LF line ends, form feeds kept), so that it reads in a diff.
// Regenerate it after a deliberate change with
//   PX3_REGENERATE_GOLDEN=1 build/tests/px3_config_tests --gtest_filter='PrintoutGolden*'
const std::filesystem::path kGolden =
    std::filesystem::path(PX3_SOURCE_DIR) / "tests/config/data/progdef_printout.txt";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The printout split at its CR LF line ends.
std::vector<std::string> Lines(const std::string& printout) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = printout.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(printout.substr(start, end - start));
  EXPECT_EQ(start, printout.size()) << "text after the last line end";
  return lines;
}

std::string Utf8(const std::string& cp437) { return Cp437ToUtf8(cp437); }

struct Factory {
  EepromImage image{};
  RadioConfig config;
  Factory() {
    EXPECT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
    DecodeImage(image, config);
    EncodeImage(config, image);  // as the file menu does before printing
  }
};

TEST(PrintoutGoldenTest, TheFactoryConfigurationPrintsAsItsGoldenFile) {
  Factory factory;
  const std::string printout =
      PrintoutText(factory.image, factory.config.display, "PROGDEF.PX3", "");
  const std::string text = PrintoutAsUtf8(printout);
  if (std::getenv("PX3_REGENERATE_GOLDEN")) {
    std::ofstream(kGolden, std::ios::binary) << text;
    GTEST_SKIP() << "golden file written: " << kGolden;
  }
  ASSERT_TRUE(std::filesystem::exists(kGolden)) << kGolden;
  EXPECT_EQ(text, ReadText(kGolden));
}

TEST(PrintoutTextTest, EveryLineEndsWithCrLfAndPagesEndWithAFormFeed) {
  Factory factory;
  const std::string printout =
      PrintoutText(factory.image, factory.config.display, "PROGDEF.PX3", "123456");
  const std::vector<std::string> lines = Lines(printout);
  int formFeeds = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    if (line == "\f") ++formFeeds;
    else EXPECT_EQ(line.find('\f'), std::string::npos);
  }
  EXPECT_EQ(formFeeds, 3);
  EXPECT_EQ(lines.back(), "\f");
  // Image bytes 0 to 7 and 0x10 to 0x12 never appear as a label.
  for (std::string_view label : {"0000 à", "0010 à", "0013 à"})
    EXPECT_EQ(Utf8(printout).find(label), std::string::npos) << label;
}

TEST(PrintoutTextTest, HeaderWithAndWithoutSerialNumber) {
  const std::vector<std::string> plain = Lines(PrintoutHeader("PROGDEF.PX3", 2, ""));
  const std::vector<std::string> expected = {
      "                 fichier :  PROGDEF.PX3",
      "               ╔═════════════════════════╗",
      "               ║    poste : PX 160-3     ║",
      "               ╚═════════════════════════╝",
      "",
  };
  ASSERT_EQ(plain.size(), expected.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(Utf8(plain[i]), expected[i]);

  const std::vector<std::string> withSerial = Lines(PrintoutHeader("", 7, "004512"));
  ASSERT_EQ(withSerial.size(), 6u);
  EXPECT_EQ(Utf8(withSerial[0]), "                 fichier :  ");  // after a read of the set
  EXPECT_EQ(Utf8(withSerial[2]), "               ║    poste : PX XXX-3     ║");
  EXPECT_EQ(Utf8(withSerial[3]), "               ║    série n°: 004512     ║");
}

TEST(PrintoutTextTest, RadioTypeTexts) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "  40"}, {1, "  80"}, {2, " 160"}, {3, " 450"}, {4, " XXX"}, {7, " XXX"}, {255, " XXX"}};
  for (const auto& [type, text] : cases)
    EXPECT_EQ(RadioTypeText(static_cast<std::uint8_t>(type)), text) << type;
}

// The frequency table of an image whose channels hold the given groups.
std::vector<std::string> FrequencyLines(EepromImage image) {
  const std::vector<std::string> lines = Lines(PrintImageTables(image, DisplayConfig{}));
  std::vector<std::string> table;
  for (const std::string& line : lines)
    if (line.rfind("Canal ", 0) == 0) table.push_back(line);
  return table;
}

void PutGroup(EepromImage& image, std::size_t index, std::uint16_t hundredKHz,
              std::uint16_t tenHz) {
  image[index] = static_cast<std::uint8_t>(hundredKHz >> 8);
  image[index + 1] = static_cast<std::uint8_t>(hundredKHz & 0xFF);
  image[index + 2] = static_cast<std::uint8_t>(tenHz >> 8);
  image[index + 3] = static_cast<std::uint8_t>(tenHz & 0xFF);
}

TEST(PrintoutTextTest, FrequencyColumnsStayAligned) {
  EepromImage image = Filled(0xFF);
  constexpr std::size_t kTx = 0x16D, kRx = 0x1B5;
  PutGroup(image, kRx + 0, 1565, 625);   // channel 1: 156,50625
  PutGroup(image, kTx + 0, 1565, 2500);  //            156,52500
  PutGroup(image, kTx + 4, 335, 1250);   // channel 2: no receive frequency
  PutGroup(image, kRx + 8, 4500, 0);     // channel 3: no transmit frequency
  PutGroup(image, kRx + 68, 12, 5);      // channel 18
  PutGroup(image, kTx + 68, 12, 5);
  const std::vector<std::string> lines = FrequencyLines(image);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "Canal  1    156,50625    156,52500    ");
  EXPECT_EQ(lines[1], "Canal  2                 33,51250    ");
  EXPECT_EQ(lines[2], "Canal  3    450,00000    ");
  EXPECT_EQ(lines[3], "Canal  4                 ");
  EXPECT_EQ(lines[17], "Canal 18      1,20005    1,20005    ");
}

TEST(PrintoutTextTest, DisplayCellsAndAccessCodePrintAsCharacters) {
  EepromImage image = Filled(0);
  const std::string code = "AB\x0C\x1B" "12\x7F" "Z";
  for (std::size_t i = 0; i < 8; ++i) image[8 + i] = static_cast<std::uint8_t>(code[i]);
  DisplayConfig display;
  display.standardDisplay = {kSymbolFieldStrength, kSymbolCallInProgress, kSymbolChannel,
                             kSymbolCallCode, 0, 12, kSymbolSubscriber, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::string tables = PrintImageTables(image, display);
  EXPECT_NE(Utf8(tables).find("AFFICHAGE   │^ │| │C │A │  │  │a │  │"), std::string::npos);
  // Control codes of a stored access code would drive the printer.
  EXPECT_NE(Utf8(tables).find("CODE D'ACCES A LA PERSO │A │B │  │  │1 │2 │  │Z │"),
            std::string::npos);
  EXPECT_EQ(tables.find('\x1B'), std::string::npos);
}

}  // namespace
}  // namespace px3::testing

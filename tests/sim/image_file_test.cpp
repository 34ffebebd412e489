/*
 * Writes and reads EEPROM images as text files in a scratch directory, one decimal byte per line
 * for 510 lines. The helpers open files in binary mode, so the CR LF line ends are compared and
 * produced exactly as they are on disk.
 */
#include "sim/image_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim_link_fixture.h"

namespace px3::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ImageFile, WritesOneDecimalBytePerLineAndReadsItBack) {
  ScratchDirectory dir;
  const auto path = dir.path() / "RADIO.SIM";
  const EepromImage image = PatternImage(0);
  ASSERT_TRUE(sim::WriteImageFile(path, image));
  const std::string text = ReadAll(path);
  // The pattern with seed 0 goes up by 7 from 0, which gives these first four lines.
  EXPECT_EQ(text.substr(0, 12), "0\r\n7\r\n14\r\n21");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 510);
  EXPECT_EQ(sim::ReadImageFile(path), image);
  // No temporary file may be left beside the image after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "RADIO.SIM.tmp"));
}

TEST(ImageFile, ReadsTheFirstNumberOfEachLineModulo256) {
  ScratchDirectory dir;
  const auto path = dir.path() / "F.PX3";
  std::string text = "  300\r\n12 comment\r\n";
  for (int i = 2; i < 510; ++i) text += "1\n";
  text += "99\r\nextra lines are ignored\r\n";
  WriteText(path, text);
  const std::optional<EepromImage> image = sim::ReadImageFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ((*image)[0], 44);
  EXPECT_EQ((*image)[1], 12);
  EXPECT_EQ((*image)[509], 1);
}

TEST(ImageFile, RefusesShortFilesAndLinesWithoutANumber) {
  ScratchDirectory dir;
  const auto path = dir.path() / "F.PX3";
  EXPECT_FALSE(sim::ReadImageFile(path));  // missing
  WriteText(path, "1\r\n2\r\n");
  EXPECT_FALSE(sim::ReadImageFile(path));
  std::string text;
  // The file has its full 510 lines, so only the missing number at index 200 can make the read
  // fail.
  for (int i = 0; i < 510; ++i) text += i == 200 ? "x\r\n" : "5\r\n";
  WriteText(path, text);
  EXPECT_FALSE(sim::ReadImageFile(path));
}

TEST(ImageFile, AFailedWriteReportsIt) {
  ScratchDirectory dir;
  EXPECT_FALSE(sim::WriteImageFile(dir.path() / "missing" / "RADIO.SIM", PatternImage(1)));
}

}  // namespace
}  // namespace px3::testing

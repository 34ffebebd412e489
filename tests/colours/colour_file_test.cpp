/*
 * Checks how colour schemes are parsed from text, saved from a console's palette and loaded into
 * another palette. The parser is tested on strings alone, while the fixture tests go through real
 * files in a scratch directory. The round trips apply a known scheme, save it, load it into a
 * fresh palette and compare the two schemes. The refusal tests instead put an unusable file in
 * place and expect the palette to equal the defaults afterwards.
 */
#include "colours/colour_file.h"
#include "colours/colour_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "scratch_dir.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

// An empty value gives bare line ends, so Lines(40, "") is 40 blank lines.
std::string Lines(int count, const std::string& value = "7", const std::string& end = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += value + end;
  return text;
}

TEST(ColourTextTest, OnlyTwentyTwoNumbersFromZeroTo255MakeAScheme) {
  struct Case {
    const char* what;
    std::string text;
    bool scheme;
  };
  // Most bad cases still hold 22 entries, so the count cannot be what rejects them: Lines(21) plus
  // "256" fails on its range alone. The last case has 10 + 12 = 22 numbers and fails only for the
  // gap between them.
  const Case cases[] = {
      {"as px3 writes it", Lines(22), true},
      {"line feeds only", Lines(22, "7", "\n"), true},
      {"no line end after the last", Lines(21) + "255", true},
      {"blanks around a number", Lines(21) + " 12 \r\n", true},
      {"empty lines after the last", Lines(22) + "\r\n\r\n", true},
      {"empty file", "", false},
      {"21 numbers", Lines(21), false},
      {"23 numbers", Lines(23), false},
      {"a number above 255", Lines(21) + "256\r\n", false},
      {"a negative number", Lines(21) + "-1\r\n", false},
      {"a word", Lines(10) + "bleu\r\n" + Lines(11), false},
      {"a number and more", Lines(21) + "12 x\r\n", false},
      {"an empty line inside", Lines(10) + "\r\n" + Lines(12), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseColourText(c.text).has_value(), c.scheme) << c.what;
}

class ColourFileTest : public testing::UiFixture {
 protected:
  testing::ScratchDir dir;
};

TEST_F(ColourFileTest, SavedColoursComeBackExactly) {
  ColourScheme scheme;
  // Each entry gets a different value, so swapped entries would show. The largest is 21 * 11 =
  // 231, which still fits a byte.
  for (std::size_t i = 0; i < scheme.size(); ++i) scheme[i] = static_cast<std::uint8_t>(i * 11);
  ApplyScheme(scheme, console.palette());
  ASSERT_TRUE(SaveColours(console, dir.path()));
  EXPECT_EQ(dir.ReadFile(kColourFileName).substr(0, 11), "0\r\n11\r\n22\r\n");

  Palette loaded;
  LoadColours(dir.path(), loaded);
  EXPECT_EQ(SchemeOf(loaded), scheme);
  // The constants the file does not hold stay as they were.
  EXPECT_EQ(loaded.variableToneColours, Palette::Defaults().variableToneColours);
  EXPECT_EQ(loaded.symbolColour, Palette::Defaults().symbolColour);
}

TEST_F(ColourFileTest, AFileInOtherLetterCaseIsReadAndWrittenUnderItsOwnName) {
  ColourScheme scheme;
  for (std::size_t i = 0; i < scheme.size(); ++i) scheme[i] = static_cast<std::uint8_t>(i + 1);
  ApplyScheme(scheme, console.palette());
  ASSERT_TRUE(SaveColours(console, dir.path()));
  std::filesystem::rename(dir.path() / kColourFileName, dir.path() / "couleur.3px");
  Palette loaded;
  LoadColours(dir.path(), loaded);
  EXPECT_EQ(SchemeOf(loaded), scheme);
  ASSERT_TRUE(SaveColours(console, dir.path()));
  // The second save must reuse the renamed file; a new one beside it would leave two candidates
  // for the next load. This check needs a file system that tells letter case apart.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kColourFileName));
}

TEST_F(ColourFileTest, ABadFileOrNoFileKeepsTheDefaults) {
  const auto file = dir.path() / kColourFileName;
  // The functions return void because ASSERT_EQ may only be used where a plain return is allowed.
  const std::function<void()> files[] = {
      [] {},                                                            // no file
      [&] { dir.WriteFile(kColourFileName, Lines(21) + "x\r\n"); },     // one bad line
      [&] { dir.WriteFile(kColourFileName, Lines(12)); },               // cut short
      [&] { dir.WriteFile(kColourFileName, std::string(1 << 16, '1')); },  // no line end
      [&] { dir.WriteFile(kColourFileName, Lines(22) + Lines(40, "") + "x\r\n"); },  // junk far below
      [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },               // would block
      [&] { std::filesystem::create_symlink("/dev/zero", file); },
  };
  for (const auto& make : files) {
    // Clears the previous case's file. A missing path is no error, and a symlink is removed
    // without touching its target.
    std::filesystem::remove_all(file);
    make();
    Palette palette;
    LoadColours(dir.path(), palette);
    EXPECT_EQ(palette, Palette::Defaults());
  }
}

// What this process has read so far, in bytes (the kernel's count).
std::uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  // Each entry is a name and a number, and the name is read with its colon attached.
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
}

// A colour file of 4 GB (sparse, so the test costs no disk) is refused at
// once, not read through, however valid its start.
TEST_F(ColourFileTest, AHugeFileIsRefusedWithoutBeingRead) {
  dir.WriteFile(kColourFileName, Lines(22));
  // The shift needs the wide type, as 4 << 30 overflows an int. The added tail reads as zero
  // bytes.
  std::filesystem::resize_file(dir.path() / kColourFileName, std::uintmax_t{4} << 30);
  const std::uint64_t before = BytesRead();
  Palette palette;
  LoadColours(dir.path(), palette);
  EXPECT_EQ(palette, Palette::Defaults());
  // The 1 MiB allowance leaves room for the reads of BytesRead itself.
  EXPECT_LT(BytesRead() - before, 1u << 20);
}

TEST_F(ColourFileTest, AFailedSaveSaysDriveNotReady) {
  terminal.RecordScreens();
  // The key is queued first because the test cannot type while SaveColours is running.
  terminal.Type(testing::key::Enter);
  EXPECT_FALSE(SaveColours(console, dir.path() / "absent"));
  // Stops the test here on a wrong count, so that indexing the first screen below is valid.
  ASSERT_EQ(terminal.screens().size(), 1u);
  EXPECT_NE(terminal.screens()[0].find("  lecteur non pret"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
}

}  // namespace
}  // namespace px3

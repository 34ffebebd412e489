#include "image/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <csignal>
#include <random>
#include <sstream>

#include "scratch_dir.h"

namespace px3 {
namespace {

using testing::ScratchDir;

// The standard fixes the output of mt19937 for a given seed, so a failure can be repeated with the
// same image. The cast keeps the low 8 bits of each number.
EepromImage RandomImage(unsigned seed) {
  std::mt19937 random(seed);
  EepromImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  return image;
}

// Subdirectories are counted as one entry and not entered. Tests use the count to detect leftover
// temporary files.
int FileCount(const ScratchDir& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
  return n;
}

// n lines of text, line k (from 0) holding k % 256 unless `line` says otherwise.
std::string Lines(int n, std::string_view eol = "\r\n") {
  std::string text;
  for (int k = 0; k < n; ++k) text += std::to_string(k % 256) + std::string(eol);
  return text;
}

TEST(ConfigFile, SavedFileHas510DecimalLinesAndLoadsBack) {
  ScratchDir dir;
  const EepromImage image = RandomImage(7);
  ASSERT_TRUE(WriteConfigFile(dir.path() / "ABC.PX3", image).ok());

  const std::string text = dir.ReadFile("ABC.PX3");
  EXPECT_EQ(text, FormatConfigText(image));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 510);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 510);
  EXPECT_EQ(text.substr(0, text.find('\r')), std::to_string(image[0]));

  EepromImage loaded{};
  ASSERT_TRUE(ReadConfigFile(dir.path() / "ABC.PX3", loaded).ok());
  EXPECT_EQ(loaded, image);
  // Saving the loaded image over the same file must give identical text, so a load and save cycle
  // changes nothing.
  ASSERT_TRUE(WriteConfigFile(dir.path() / "ABC.PX3", loaded).ok());
  EXPECT_EQ(dir.ReadFile("ABC.PX3"), text);
  EXPECT_EQ(FileCount(dir), 1) << "no temporary file is left";
}

TEST(ConfigFile, ReadingTakesOneNumberPerLine) {
  struct Case {
    const char* firstLine;
    std::uint8_t value;
  };
  // Values are taken modulo 256, so 300 gives 44. The twenty nines give 255 as well, since 10^20
  // is a multiple of 256. Leading blanks are skipped and anything after the digits is ignored.
  const Case cases[] = {
      {"300", 44}, {"0", 0}, {"255", 255}, {"256", 0}, {"  \t17", 17},
      {"42 trailing words", 42}, {"7x", 7}, {"99999999999999999999", 255},
  };
  for (const Case& c : cases) {
    EepromImage image{};
    // The first line of Lines(510) is "0" with CR LF, three characters; substr(3) drops it so that
    // the case's line takes its place.
    const ConfigReadResult result =
        ParseConfigText(std::string(c.firstLine) + "\r\n" + Lines(510).substr(3), image);
    ASSERT_TRUE(result.ok()) << c.firstLine << ": " << result.Describe();
    EXPECT_EQ(image[0], c.value) << c.firstLine;
    // The second number must still be 1: trailing words on a line may not shift the lines after
    // it.
    EXPECT_EQ(image[1], 1);
  }
}

TEST(ConfigFile, LineEndsAndWhatFollowsLine510) {
  const std::string texts[] = {
      Lines(510, "\n"),
      Lines(510).substr(0, Lines(510).size() - 2),  // no line end after the last
      Lines(510) + "garbage\r\n\r\n-1\r\n",
  };
  for (const std::string& text : texts) {
    EepromImage image{};
    ASSERT_TRUE(ParseConfigText(text, image).ok());
    EXPECT_EQ(image[509], 509 % 256);
  }
}

TEST(ConfigFile, WhatFollowsLine510IsNoticedAndAnEndlessLineRefused) {
  const std::vector<std::pair<std::string, bool>> texts = {
      {Lines(510), false},
      {Lines(510) + "\r\n \r\n\x1A", false},
      {Lines(510) + Lines(510), true},  // two configurations one after the other
      {Lines(510) + "\r\n\r\n1\r\n", true},
  };
  for (const auto& [text, beyond] : texts) {
    EepromImage image{};
    const ConfigReadResult read = ParseConfigText(text, image);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.linesBeyond, beyond) << text.size();
  }
  // A first line that never ends is refused at the cap.
  std::istringstream endless(std::string(kMaxConfigTextBytes + 10, '7'));
  EepromImage image{};
  const ConfigReadResult read = ReadConfigStream(endless, image);
  EXPECT_EQ(read.status, ConfigReadResult::kTooLarge);
  EXPECT_EQ(read.Describe(), "plus de 1 Mo sans ses 510 lignes");
}

TEST(ConfigFile, BadTextLeavesTheImageUnchanged) {
  struct Case {
    std::string text;
    ConfigReadResult::Status status;
    int line;
  };
  const std::string good = Lines(510);
  const std::size_t line3 = good.find("3\r\n");
  const Case cases[] = {
      {"", ConfigReadResult::kTooShort, 0},
      {Lines(509), ConfigReadResult::kTooShort, 509},
      {good.substr(0, line3) + "\r\n" + good.substr(line3), ConfigReadResult::kNotANumber, 4},
      {good.substr(0, line3) + "   \r\n", ConfigReadResult::kNotANumber, 4},
      {good.substr(0, line3) + "x3\r\n", ConfigReadResult::kNotANumber, 4},
      {good.substr(0, line3) + "-3\r\n", ConfigReadResult::kNotANumber, 4},
  };
  // With 509 good lines the image must still be untouched, so values may reach it only once the
  // whole text has been accepted. A bad line is reported as such even when the text also ends
  // early.
  for (const Case& c : cases) {
    EepromImage image = RandomImage(3);
    const EepromImage before = image;
    const ConfigReadResult result = ParseConfigText(c.text, image);
    EXPECT_EQ(result.status, c.status) << result.Describe();
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(image, before);
  }
}

TEST(ConfigFile, FilesThatCannotBeReadLeaveTheImageUnchanged) {
  ScratchDir dir;
  dir.WriteFile("SHORT.PX3", Lines(100));
  std::filesystem::create_directory(dir.path() / "DIR.PX3");
  EepromImage image = RandomImage(4);
  const EepromImage before = image;

  EXPECT_EQ(ReadConfigFile(dir.path() / "NONE.PX3", image).status, ConfigReadResult::kCannotOpen);
  EXPECT_EQ(ReadConfigFile(dir.path() / "SHORT.PX3", image).status, ConfigReadResult::kTooShort);
  const ConfigReadResult onDirectory = ReadConfigFile(dir.path() / "DIR.PX3", image);
  EXPECT_EQ(onDirectory.status, ConfigReadResult::kCannotOpen);
  EXPECT_EQ(onDirectory.reason, "ce n'est pas un fichier ordinaire");
  EXPECT_EQ(image, before);
}

// A FIFO with no writer would hold a blocking open for good, and /dev/zero
// would be read without end: both are refused at once, like a directory.
TEST(ConfigFile, OnlyARegularFileIsRead) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "FIFO.PX3").c_str(), 0644), 0);
  // The type check applies to the target of a link: this one leads to a device and is refused,
  // while LINK.PX3 leads to a regular file and is read.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "ZERO.PX3");
  dir.WriteFile("GOOD.PX3", Lines(510));
  std::filesystem::create_symlink(dir.path() / "GOOD.PX3", dir.path() / "LINK.PX3");
  for (const char* name : {"FIFO.PX3", "ZERO.PX3"}) {
    EepromImage image = RandomImage(5);
    const EepromImage before = image;
    const ConfigReadResult result = ReadConfigFile(dir.path() / name, image);
    EXPECT_EQ(result.status, ConfigReadResult::kCannotOpen) << name;
    EXPECT_EQ(result.reason, "ce n'est pas un fichier ordinaire") << name;
    EXPECT_EQ(image, before) << name;
  }
  EepromImage image{};
  EXPECT_TRUE(ReadConfigFile(dir.path() / "LINK.PX3", image).ok());  // a link to a file is that file
}

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignoring it makes an oversized write fail with an error
    // instead, and this must be in place before the limit drops.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Lowering just the soft limit lets the destructor raise it again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the handler returns, so no write can meet the limit with the
    // default action active.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

TEST(ConfigFile, AFailedSaveKeepsTheOldFileAndSaysSo) {
  ScratchDir dir;
  ASSERT_TRUE(WriteConfigFile(dir.path() / "OLD.PX3", RandomImage(1)).ok());
  const std::string old = dir.ReadFile("OLD.PX3");

  FileWriteResult result;
  {
    // The shortest possible text has 510 lines of three characters, 1530 bytes, so 200 bytes
    // cannot hold it. The inner block ends the limit before the checks, which may write files
    // themselves.
    FileSizeLimit limit(200);
    result = WriteConfigFile(dir.path() / "OLD.PX3", RandomImage(2));
  }
  EXPECT_EQ(result.status, FileWriteResult::kWriteFailed);
  EXPECT_EQ(result.reason, "fichier trop grand (limite de taille des fichiers : 200 octets)");
  EXPECT_EQ(dir.ReadFile("OLD.PX3"), old);
  EXPECT_EQ(FileCount(dir), 1) << "the temporary file is removed";
}

TEST(ConfigFile, SavingIntoAMissingDirectoryCannotCreate) {
  ScratchDir dir;
  const FileWriteResult result = WriteConfigFile(dir.path() / "nowhere" / "A.PX3", RandomImage(1));
  // The failure comes before any data is written, hence a different status from that of a full
  // disk.
  EXPECT_EQ(result.status, FileWriteResult::kCannotCreate);
}

TEST(ConfigFile, SavingOverADirectoryFailsAndLeavesIt) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "A.PX3");
  EXPECT_EQ(WriteConfigFile(dir.path() / "A.PX3", RandomImage(1)).status, FileWriteResult::kWriteFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "A.PX3"));
  // One entry means that the directory alone remains, with no temporary file next to it.
  EXPECT_EQ(FileCount(dir), 1);
}

TEST(ConfigFile, SavingKeepsTheOldFilePermissions) {
  ScratchDir dir;
  ASSERT_TRUE(WriteConfigFile(dir.path() / "P.PX3", RandomImage(1)).ok());
  // Mode 0640 differs from 0644 and 0600, the usual modes of new files, so it shows that the
  // permissions were carried over to the new content.
  std::filesystem::permissions(dir.path() / "P.PX3", std::filesystem::perms(0640));
  ASSERT_TRUE(WriteConfigFile(dir.path() / "P.PX3", RandomImage(2)).ok());
  EXPECT_EQ(std::filesystem::status(dir.path() / "P.PX3").permissions(), std::filesystem::perms(0640));
}

}  // namespace
}  // namespace px3

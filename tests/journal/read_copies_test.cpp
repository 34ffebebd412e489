// The copies of the sets read: their folder, their names, and that none is
// ever replaced.
#include "journal/read_copies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <vector>

#include "child_process.h"
#include "image/config_file.h"
#include "scratch_dir.h"
#include "test_images.h"

namespace px3::testing {
namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(ReadCopies, TheFolderIsTheSettingOrSauvegardesOfTheWorkingDirectory) {
  EXPECT_EQ(ReadCopiesFolder(nullptr, "/travail"), std::filesystem::path("/travail/sauvegardes"));
  EXPECT_EQ(ReadCopiesFolder("", "/travail"), std::filesystem::path("/travail/sauvegardes"));
  EXPECT_EQ(ReadCopiesFolder("/media/cle/px3", "/travail"), std::filesystem::path("/media/cle/px3"));
}

TEST(ReadCopies, NamesSayWhenTheSetWasRead) {
  EXPECT_EQ(ReadCopyName(At(2026, 12, 22, 7, 5, 9)), "20261222-070509.PX3");
  EXPECT_EQ(ReadCopyName(At(2027, 1, 2, 23, 59, 59), 3), "20270102-235959-3.PX3");
}

TEST(ReadCopies, EachReadIsANewFileAndNoneIsReplaced) {
  ScratchDir dir;
  const std::filesystem::path folder = dir.path() / "un" / "deux";  // made when missing
  const std::tm when = At(2026, 12, 22, 7, 5, 9);
  // Something already bears the first name.
  std::filesystem::create_directories(folder);
  dir.WriteFile("un/deux/20261222-070509.PX3", "ancien");

  const auto first = KeepReadCopy(folder, PatternImage(1), when);
  const auto second = KeepReadCopy(folder, PatternImage(2), when);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.path.filename(), "20261222-070509-2.PX3");
  EXPECT_EQ(second.path.filename(), "20261222-070509-3.PX3");
  EXPECT_EQ(dir.ReadFile("un/deux/20261222-070509.PX3"), "ancien");
  EepromImage read{};
  ASSERT_TRUE(ReadConfigFile(first.path, read).ok());
  EXPECT_EQ(read, PatternImage(1));
  ASSERT_TRUE(ReadConfigFile(second.path, read).ok());
  EXPECT_EQ(read, PatternImage(2));
}

// Benches sharing one backups folder read their sets in the same second:
// each process gets a name of its own, and every copy holds its own read.
TEST(ReadCopies, EightProcessesReadingInTheSameSecondKeepEightCopies) {
  constexpr int kProcesses = 8;
  constexpr int kRounds = 10;  // the race shows in a few rounds at most
  ScratchDir dir;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::filesystem::path folder = dir.path() / std::to_string(round);
    const std::tm when = At(2026, 12, 22, 7, 5, 9);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<std::unique_ptr<Child>> children;
    for (int p = 0; p < kProcesses; ++p)
      children.push_back(std::make_unique<Child>(
          [&, p]() -> std::string {
            const ReadCopy kept = KeepReadCopy(folder, PatternImage(static_cast<std::uint8_t>(p + 1)), when);
            return kept ? kept.path.string() : "refusé : " + kept.reason;
          },
          ChildOptions{.startFd = start[0], .startWriteFd = start[1]}));
    ::close(start[0]);
    ::close(start[1]);  // all start
    std::set<std::string> names;
    for (auto& child : children) {
      const std::optional<std::string> name = child->Wait();
      ASSERT_TRUE(name);
      EXPECT_EQ(name->rfind(folder.string(), 0), 0u) << *name;
      names.insert(*name);
    }
    EXPECT_EQ(names.size(), std::size_t{kProcesses});
    // Each copy is one process's read, whole; none was written over.
    std::set<int> patterns;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EepromImage read{};
      ASSERT_TRUE(ReadConfigFile(entry.path(), read).ok()) << entry.path();
      for (int p = 0; p < kProcesses; ++p)
        if (read == PatternImage(static_cast<std::uint8_t>(p + 1))) patterns.insert(p);
    }
    EXPECT_EQ(patterns.size(), std::size_t{kProcesses});
  }
}

TEST(ReadCopies, AFolderThatCannotBeMadeKeepsNothingAndSaysWhy) {
  ScratchDir dir;
  dir.WriteFile("fichier", "x");
  for (const std::filesystem::path& folder : {dir.path() / "fichier" / "copies", dir.path() / "fichier"}) {
    SCOPED_TRACE(folder);
    const ReadCopy kept = KeepReadCopy(folder, PatternImage(1), At(2026, 1, 1, 0, 0, 0));
    EXPECT_FALSE(kept);
    EXPECT_FALSE(kept.reason.empty());
  }
}

}  // namespace
}  // namespace px3::testing

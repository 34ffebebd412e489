// Saving over what is already there: odd files, links, permissions, owners
// and the temporary file a killed save leaves.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files/regular_file.h"
#include "scratch_dir.h"
#include "unprivileged.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat Stat(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

TEST(AtomicFile, AFifoOrADeviceInPlaceOfTheFileIsLeftAndRefused) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo("FIFO.PX3", 0644), 0);
  fs::create_symlink("/dev/zero", "ZERO.PX3");
  for (const char* name : {"FIFO.PX3", "ZERO.PX3"}) {
    const FileWriteResult result = WriteFileAtomically(dir.path() / name, "new");
    EXPECT_EQ(result.status, FileWriteResult::kWriteFailed) << name;
    EXPECT_EQ(result.reason, "ce n'est pas un fichier ordinaire") << name;
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("FIFO.PX3")));
  EXPECT_EQ(fs::read_symlink("ZERO.PX3"), "/dev/zero");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"FIFO.PX3", "ZERO.PX3"}));
}

TEST(AtomicFile, ASaveThroughALinkReplacesTheFileItPointsTo) {
  ScratchDir dir;
  fs::create_directory("media");
  dir.WriteFile("media/REAL.PX3", "old");
  fs::create_symlink("media/REAL.PX3", "LINK.PX3");          // relative to the link's folder
  fs::create_symlink(dir.path() / "LINK.PX3", "CHAIN.PX3");  // a link to the link
  fs::create_symlink("media/NEW.PX3", "DANGLING.PX3");
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "LINK.PX3", "one").ok());
  EXPECT_EQ(dir.ReadFile("media/REAL.PX3"), "one");
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "CHAIN.PX3", "two").ok());
  EXPECT_EQ(dir.ReadFile("media/REAL.PX3"), "two");
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "DANGLING.PX3", "three").ok());
  EXPECT_EQ(dir.ReadFile("media/NEW.PX3"), "three");
  for (const char* link : {"LINK.PX3", "CHAIN.PX3", "DANGLING.PX3"})
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link << " is still a link";
  EXPECT_EQ(Names(dir.path() / "media"), (std::vector<std::string>{"NEW.PX3", "REAL.PX3"}));

  fs::create_symlink("LOOP.PX3", "LOOP.PX3");
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "LOOP.PX3", "x").ok());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("LOOP.PX3")));
}

// A link planted in /tmp by one user must not make another's save replace
// a file of theirs: in a sticky folder everyone may write, a link is
// followed only when it is the saver's or the folder owner's, as the system
// follows links there.
TEST(AtomicFile, ALinkOfAnotherUserInAStickySharedFolderIsRefused) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "a link of another user needs root to make";
  ScratchDir dir;
  dir.WriteFile("VICTIM.PX3", "the victim's own");
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms(01777));
  const auto link = [&](const char* name, uid_t owner) {
    fs::create_symlink(dir.path() / "VICTIM.PX3", dir.path() / "shared" / name);
    ASSERT_EQ(::lchown((dir.path() / "shared" / name).c_str(), owner, owner), 0);
  };
  link("THEIRS.PX3", testing::kNobodyUser);
  link("MINE.PX3", ::geteuid());

  const FileWriteResult refused = WriteFileAtomically(dir.path() / "shared/THEIRS.PX3", "planted");
  EXPECT_EQ(refused.status, FileWriteResult::kLinkRefused);
  EXPECT_EQ(refused.refusedLink, dir.path() / "shared/THEIRS.PX3");
  EXPECT_NE(refused.reason.find("lien symbolique refusé : " + (dir.path() / "shared/THEIRS.PX3").string()),
            std::string::npos) << refused.reason;
  EXPECT_EQ(dir.ReadFile("VICTIM.PX3"), "the victim's own");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("shared/THEIRS.PX3")));
  // A link to a link is refused at the one that is not followed.
  fs::create_symlink(dir.path() / "shared/THEIRS.PX3", "CHAIN.PX3");
  EXPECT_EQ(WriteFileAtomically(dir.path() / "CHAIN.PX3", "planted").refusedLink,
            dir.path() / "shared/THEIRS.PX3");

  ASSERT_TRUE(WriteFileAtomically(dir.path() / "shared/MINE.PX3", "mine").ok());
  EXPECT_EQ(dir.ReadFile("VICTIM.PX3"), "mine");
  // The folder's owner's links are followed too, and any link in a folder
  // that is not both shared and sticky.
  ASSERT_EQ(::chown("shared", testing::kNobodyUser, testing::kNobodyGroup), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "shared/THEIRS.PX3", "owner's").ok());
  EXPECT_EQ(dir.ReadFile("VICTIM.PX3"), "owner's");
  ASSERT_EQ(::chown("shared", 0, 0), 0);
  fs::permissions("shared", fs::perms(0777));
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "shared/THEIRS.PX3", "not sticky").ok());
  EXPECT_EQ(dir.ReadFile("VICTIM.PX3"), "not sticky");
  EXPECT_EQ(Names(dir.path() / "shared"), (std::vector<std::string>{"MINE.PX3", "THEIRS.PX3"}));
}

TEST(AtomicFile, TheTemporaryAKilledSaveLeftIsRemovedAtTheNextSave) {
  ScratchDir dir;
  const fs::path target = dir.path() / "A.PX3";
  EXPECT_EQ(TemporaryFor(target), dir.path() / ".A.PX3.tmp");
  dir.WriteFile(".A.PX3.tmp", "half a save");
  ASSERT_TRUE(WriteFileAtomically(target, "whole").ok());
  EXPECT_EQ(dir.ReadFile("A.PX3"), "whole");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"A.PX3"});

  // One that a save in progress holds is not taken from it.
  dir.WriteFile(".A.PX3.tmp", "being written");
  FileDescriptor held(::open(".A.PX3.tmp", O_RDONLY));
  ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
  EXPECT_EQ(WriteFileAtomically(target, "other").status, FileWriteResult::kCannotCreate);
  EXPECT_EQ(dir.ReadFile(".A.PX3.tmp"), "being written");
  EXPECT_EQ(dir.ReadFile("A.PX3"), "whole");
}

// A new file is written whole where nothing is, and never over a file.
TEST(AtomicFile, ANewFileNeverReplacesWhatIsThere) {
  ScratchDir dir;
  ASSERT_TRUE(WriteNewFileAtomically(dir.path() / "NEW.PX3", "whole").ok());
  EXPECT_EQ(dir.ReadFile("NEW.PX3"), "whole");
  dir.WriteFile("THERE.PX3", "kept");
  for (const char* name : {"NEW.PX3", "THERE.PX3"}) {
    const FileWriteResult result = WriteNewFileAtomically(dir.path() / name, "other");
    EXPECT_EQ(result.status, FileWriteResult::kExists) << name;
    EXPECT_EQ(result.reason, "le fichier existe déjà") << name;
  }
  EXPECT_EQ(dir.ReadFile("NEW.PX3"), "whole");
  EXPECT_EQ(dir.ReadFile("THERE.PX3"), "kept");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"NEW.PX3", "THERE.PX3"}));
}

// The directory lets the user rename over the file; the file's own
// permission forbids changing it.
TEST(AtomicFile, AFileTheUserMayNotWriteIsNotReplaced) {
  ScratchDir dir;
  fs::permissions(dir.path(), fs::perms(0777));
  dir.WriteFile("RO.PX3", "kept");
  fs::permissions("RO.PX3", fs::perms(0444));
  if (testing::RunningAsRoot()) {
    ASSERT_EQ(::chown("RO.PX3", testing::kNobodyUser, testing::kNobodyGroup), 0);
    dir.WriteFile("ROOTS.PX3", "kept");  // another user's file, 0644
    fs::permissions("ROOTS.PX3", fs::perms(0644));
  }
  for (const char* name : {"RO.PX3", "ROOTS.PX3"}) {
    if (!fs::exists(name)) continue;  // another user's file needs root to make
    const fs::path path = dir.path() / name;
    const std::optional<int> status =
        testing::RunUnprivileged([&] { return static_cast<int>(WriteFileAtomically(path, "new").status); });
    if (!status) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*status, FileWriteResult::kCannotCreate) << name;
    EXPECT_EQ(dir.ReadFile(name), "kept") << name;
  }
  EXPECT_EQ(Names(dir.path()).size(), testing::RunningAsRoot() ? 2u : 1u) << "no temporary left";
}

TEST(AtomicFile, TheReplacedFileKeepsItsOwnerGroupAndMode) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
  ScratchDir dir;
  fs::permissions(dir.path(), fs::perms(0777));
  dir.WriteFile("THEIRS.PX3", "old");
  ASSERT_EQ(::chown("THEIRS.PX3", testing::kNobodyUser, testing::kNobodyGroup), 0);
  fs::permissions("THEIRS.PX3", fs::perms(0640));
  const ino_t before = Stat("THEIRS.PX3").st_ino;
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "THEIRS.PX3", "new").ok());
  const struct stat after = Stat("THEIRS.PX3");
  EXPECT_NE(after.st_ino, before) << "replaced by a new file, not rewritten";
  EXPECT_EQ(after.st_uid, testing::kNobodyUser);
  EXPECT_EQ(after.st_gid, testing::kNobodyGroup);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.ReadFile("THEIRS.PX3"), "new");

  // A group member may write root's file but cannot give a new one to root:
  // the file is rewritten in place and stays root's.
  dir.WriteFile("SHARED.PX3", "a longer old content");
  ASSERT_EQ(::chown("SHARED.PX3", 0, testing::kNobodyGroup), 0);
  fs::permissions("SHARED.PX3", fs::perms(0664));
  const fs::path shared = dir.path() / "SHARED.PX3";
  const ino_t sharedBefore = Stat(shared).st_ino;
  const std::optional<int> status =
      testing::RunUnprivileged([&] { return static_cast<int>(WriteFileAtomically(shared, "new").status); });
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, FileWriteResult::kWritten);
  const struct stat sharedAfter = Stat(shared);
  EXPECT_EQ(sharedAfter.st_ino, sharedBefore);
  EXPECT_EQ(sharedAfter.st_uid, 0u);
  EXPECT_EQ(sharedAfter.st_gid, testing::kNobodyGroup);
  EXPECT_EQ(sharedAfter.st_mode & 07777, 0664u);
  EXPECT_EQ(dir.ReadFile("SHARED.PX3"), "new");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"SHARED.PX3", "THEIRS.PX3"}));
}

}  // namespace
}  // namespace px3

/*
 * Checks that BackupFolder gives sauvegardes under the folder passed in while PX3_BACKUP_DIR is
 * unset or empty, and otherwise the variable's own path, without joining the two.
 */
#include "files/set_backup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace px3 {
namespace {

TEST(SetBackupTest, TheFolderIsBesideTheFileUnlessPx3BackupDirNamesOne) {
  ::unsetenv("PX3_BACKUP_DIR");
  EXPECT_EQ(BackupFolder("/atelier"), std::filesystem::path("/atelier/sauvegardes"));
  ::setenv("PX3_BACKUP_DIR", "", 1);
  EXPECT_EQ(BackupFolder("/atelier"), std::filesystem::path("/atelier/sauvegardes"));
  ::setenv("PX3_BACKUP_DIR", "/copies", 1);
  EXPECT_EQ(BackupFolder("/atelier"), std::filesystem::path("/copies"));
  ::unsetenv("PX3_BACKUP_DIR");
}

}  // namespace
}  // namespace px3

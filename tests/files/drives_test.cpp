/*
 * Checks how two diskette settings and the working directory become the drives A:, B: and C:, and
 * which directory each letter then stands for.
 */
#include "files/drives.h"

#include <gtest/gtest.h>

namespace px3 {
namespace {

TEST(Drives, EnvironmentChoosesTheDiskettes) {
  struct Case {
    const char* a;
    const char* b;
    bool floppy, second;
    const char* dirA;
    const char* dirB;
  };
  // With A: alone, B: shares its directory; with neither, both letters fall back to the working
  // directory. Relative settings start from there too, so "../other" gives /work/other.
  const Case cases[] = {
      {"", "", false, false, "/work/run", "/work/run"},
      {"/media/a", "", true, false, "/media/a", "/media/a"},
      {"/media/a/", "/media/b", true, true, "/media/a", "/media/b"},
      {"", "/media/b", false, false, "/work/run", "/work/run"},  // B: needs an A:
      {"disk", "../other", true, true, "/work/run/disk", "/work/other"},
  };
  for (const Case& c : cases) {
    const DriveSetup drives = DetectDrives(c.a, c.b, "/work/run");
    EXPECT_TRUE(drives.hardDiskPresent);
    EXPECT_EQ(drives.floppyPresent, c.floppy) << c.a;
    EXPECT_EQ(drives.secondFloppyPresent, c.second) << c.a << " " << c.b;
    EXPECT_EQ(drives.driveC, "/work/run");
    EXPECT_EQ(DriveDirectory(drives, "A:"), c.dirA);
    EXPECT_EQ(DriveDirectory(drives, "B:"), c.dirB);
    EXPECT_EQ(DriveDirectory(drives, "C:"), "/work/run");
  }
}

// The final slash dropped from "/media/a/" has to stay here, or the path would be empty.
TEST(Drives, RootWorkingDirectory) {
  EXPECT_EQ(DetectDrives("", "", "/").driveC, "/");
}

}  // namespace
}  // namespace px3

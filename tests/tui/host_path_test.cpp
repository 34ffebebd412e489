/*
 * Checks path helpers against literal inputs and expected strings, with the current directory as
 * the base for empty and relative paths.
 */
#include "tui/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace px3 {
namespace {

TEST(HostPathTest, DirectoryPathsAndJoins) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string path, directory;
  };
  const std::vector<Case> directories = {
      {"/", "/"},          {"/..", "/"},         {"/a/b/../", "/a"}, {"/a/./b//", "/a/b"},
      {"", here},          {"sub", here + "/sub"},
  };
  for (const Case& c : directories) EXPECT_EQ(DirectoryPath(c.path), c.directory) << c.path;

  // Unlike DirectoryPath, AbsolutePath keeps the trailing slash of a path that is already
  // absolute.
  EXPECT_EQ(AbsolutePath("/a/b/"), "/a/b/");
  EXPECT_EQ(JoinPath("/", "x"), "/x");
  EXPECT_EQ(JoinPath("/a", "x"), "/a/x");
  EXPECT_EQ(JoinPath("/a/", "x"), "/a/x");
  EXPECT_EQ(JoinPath("", "x"), "x");
}

}  // namespace
}  // namespace px3

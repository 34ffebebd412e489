// The ports a fleet is programmed on: each once, whatever it is called.
#include "fleet/fleet_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_dir.h"

namespace px3::fleet {
namespace {

TEST(ProgramOptions, APortGivenTwiceUnderAnyNameIsRefused) {
  testing::ScratchDir scratch;
  scratch.WriteFile("ttyX", "");
  std::filesystem::create_symlink("ttyX", "by-id-ttyX");
  const std::string twice = "un port donné deux fois";
  struct Case {
    std::vector<std::string> ports;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "au moins un --port attendu"},
      {{"sim:1", "sim:2", "ttyX"}, ""},
      {{"sim", "sim:1"}, ""},
      {{"sim:1", "sim:2", "sim:1"}, twice},
      // Two workers on one simulated set, its memory in one file.
      {{"sim:1", "sim:01"}, twice},
      {{"ttyX", "./ttyX"}, twice},
      {{"ttyX", "by-id-ttyX"}, twice},
  };
  for (const Case& c : cases) {
    const ProgramOptions options{.folder = "lot", .ports = c.ports};
    EXPECT_EQ(options.PortsProblem(), c.problem) << ::testing::PrintToString(c.ports);
  }
}

}  // namespace
}  // namespace px3::fleet

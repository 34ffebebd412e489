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

// The bench's name is kept on the server and shown on every bench: one that
// would not show as itself is refused before anything starts; it matters
// only on a shared fleet.
TEST(ProgramOptions, ABenchNameThatWouldNotShowAsItselfIsRefusedOnASharedFleet) {
  const std::string server = "host=atelier dbname=px3";
  const std::pair<std::string, std::string> shared[] = {
      {"", ""},
      {"atelier-2", ""},
      {"banc\x1b[2J", "PX3_BENCH : caractère de contrôle dans le nom du banc"},
      {std::string(65, 'b'), "PX3_BENCH : nom de banc trop long (64 octets au plus)"},
  };
  for (const auto& [bench, problem] : shared) {
    const ProgramOptions options{.folder = "lot", .ports = {"sim:1"}, .journalServer = server,
                                 .bench = bench};
    EXPECT_EQ(options.BenchProblem(), problem) << bench;
  }
  const ProgramOptions alone{.folder = "lot", .ports = {"sim:1"}, .bench = "banc\nfaux"};
  EXPECT_EQ(alone.BenchProblem(), "");
}

}  // namespace
}  // namespace px3::fleet

// The table of commands and the dispatcher that applies its needs.
#include "cli/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "cli/command_line.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

bool Takes(const CommandUsage& usage, std::string_view option) {
  return std::any_of(usage.options.begin(), usage.options.end(),
                     [&](const OptionUsage& o) { return o.name == option; });
}

// A need forgotten on a line of the table would leave a command's option
// without its effect: the shared journal unchecked, the port never opened.
TEST(CommandTableTest, EachCommandsNeedsAgreeWithTheOptionsItTakes) {
  std::set<std::string_view> names;
  for (const Command& c : Commands()) {
    SCOPED_TRACE(std::string(c.usage.name));
    EXPECT_TRUE(names.insert(c.usage.name).second) << "named twice";
    EXPECT_EQ(CommandNamed(c.usage.name), &c);
    EXPECT_EQ(c.needs.journal, Takes(c.usage, "--journal"));
    if (c.needs.setLine) {
      for (const char* option : {"--port", "--attente", "--silence", "--serie"})
        EXPECT_TRUE(Takes(c.usage, option)) << option;
      EXPECT_FALSE(c.needs.writesFiles) << "a set line watches the signals itself";
    }
    if (c.needs.outputFirst) {
      EXPECT_TRUE(c.needs.setLine);
      EXPECT_NE(c.usage.arguments.find("SORTIE"), std::string_view::npos);
    }
  }
  EXPECT_EQ(CommandNamed("programme"), nullptr);
}

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran RunPx3(const std::vector<std::string>& args, const std::string& input = {}) {
  std::ostringstream out, err;
  std::istringstream in(input);
  const int status = RunCommandLine(args, {out, err, &in});
  return {status, out.str(), err.str()};
}

// A text argument "-" is read from the command's standard input, as a
// configuration "-" is.
TEST(CommandTableTest, ATextArgumentDashIsTheCommandsStandardInput) {
  testing::ScratchDir dir;
  dir.CopyDataFile("PROGDEF.PX3");
  const Ran exported = RunPx3({"export", "PROGDEF.PX3"});
  ASSERT_EQ(exported.status, kSuccess) << exported.err;
  const Ran imported = RunPx3({"import", "-", "-o", "copie.px3"}, exported.out);
  EXPECT_EQ(imported.status, kSuccess) << imported.err;
  EXPECT_EQ(RunPx3({"diff", "PROGDEF.PX3", "copie.px3"}).status, kSuccess);
  const Ran plan = RunPx3({"channels", "export", "PROGDEF.PX3"});
  ASSERT_EQ(plan.status, kSuccess) << plan.err;
  const Ran replaced = RunPx3({"channels", "import", "PROGDEF.PX3", "-", "-o", "-"}, plan.out);
  EXPECT_EQ(replaced.status, kSuccess) << replaced.err;
  EXPECT_EQ(replaced.out, dir.ReadFile("PROGDEF.PX3"));
}

// The completion script is made from the table: every command is in it.
TEST(CommandTableTest, TheCompletionScriptListsEveryCommand) {
  const Ran script = RunPx3({"--completion", "bash"});
  ASSERT_EQ(script.status, kSuccess);
  for (const Command& c : Commands())
    EXPECT_NE(script.out.find(" " + std::string(c.usage.name) + ")"), std::string::npos)
        << c.usage.name;
  EXPECT_NE(script.out.find("complete -F _px3 px3"), std::string::npos);
  // Hidden: --help says nothing of it.
  EXPECT_EQ(RunPx3({"--help"}).out.find("completion"), std::string::npos);
}

}  // namespace
}  // namespace px3::cli

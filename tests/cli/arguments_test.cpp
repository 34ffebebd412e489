/*
 * Runs the argument parser and the help formatter against one small hand-made command table,
 * without running a command. Parsing either yields arguments and options or a problem text, and
 * the tests check the exact French wording of each problem. Usage line and help are compared
 * whole, so a change of spacing or of option order shows up here. The last test covers the line
 * wrapping, which counts columns rather than bytes.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace px3::cli {
namespace {

// Each option gives its long name, short name, value placeholder and help text. An empty
// placeholder means that the option takes no value, as with --remplacer. Exactly one argument is
// accepted, so both none and two are refused.
const CommandUsage kRead{.name = "read",
                        .arguments = "SORTIE",
                        .minArguments = 1,
                        .maxArguments = 1,
                        .summary = "Lit le poste.",
                        .options = {{"--attente", "", "S", "attend S secondes"},
                                    {"--port", "-p", "PORT", "le port"},
                                    {"--remplacer", "", "", "remplace SORTIE"}},
                        .exits = "0 lu"};

TEST(ArgumentsTest, OptionsArgumentsAndTheirProblems) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> positional;  // when parsed
    std::map<std::string, std::string, std::less<>> options;
    std::string problem;  // when refused
  };
  // An option given by its short name is stored under the long one: -p sim gives --port. That is
  // also why -p followed by --port counts as given twice. A lone - is an ordinary argument, and
  // after the first -- everything is, even -p or a second --.
  const Case cases[] = {
      {{"x.px3"}, {"x.px3"}, {}, ""},
      {{"--attente", "3", "x.px3", "-p", "sim"}, {"x.px3"}, {{"--attente", "3"}, {"--port", "sim"}}, ""},
      {{"--port=/dev/ttyUSB0", "x"}, {"x"}, {{"--port", "/dev/ttyUSB0"}}, ""},
      {{"-"}, {"-"}, {}, ""},
      {{"--remplacer", "--", "-p"}, {"-p"}, {{"--remplacer", ""}}, ""},
      {{"--", "--"}, {"--"}, {}, ""},
      {{"x", "--attente", "3", "--attente", "4"}, {}, {}, "--attente est donné deux fois"},
      {{"x", "-p", "sim", "--port", "sim"}, {}, {}, "--port est donné deux fois"},
      {{"x", "--remplacer", "--remplacer"}, {}, {}, "--remplacer est donné deux fois"},
      {{"x", "--attente"}, {}, {}, "--attente attend une valeur (S)"},
      {{"x", "--remplacer=oui"}, {}, {}, "--remplacer ne prend pas de valeur"},
      {{"x", "--silence", "3"}, {}, {}, "option inconnue --silence"},
      {{"x", "-q"}, {}, {}, "option inconnue -q"},
      {{}, {}, {}, "arguments attendus : SORTIE"},
      {{"a", "b"}, {}, {}, "arguments attendus : SORTIE"},
  };
  for (const Case& c : cases) {
    const ParseResult result = ParseArguments(kRead, c.args);
    const std::string label = ::testing::PrintToString(c.args);
    if (!c.problem.empty()) {
      EXPECT_FALSE(result.parsed) << label;
      EXPECT_EQ(result.problem, c.problem) << label;
      continue;
    }
    ASSERT_TRUE(result.parsed) << label << ": " << result.problem;
    EXPECT_EQ(result.parsed->positional, c.positional) << label;
    EXPECT_EQ(result.parsed->options, c.options) << label;
    EXPECT_FALSE(result.parsed->helpAsked) << label;
  }
}

// Asking for help lifts the argument count: "x y --help" has one argument too many and "-p sim -h"
// has none, yet both parse. After -- the same word is a plain argument.
TEST(ArgumentsTest, HelpIsAskedAnywhereBeforeTheEndOfOptions) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"x", "y", "--help"}, {"-p", "sim", "-h"}}) {
    const ParseResult result = ParseArguments(kRead, args);
    ASSERT_TRUE(result.parsed) << result.problem;
    EXPECT_TRUE(result.parsed->helpAsked);
  }
  const ParseResult after = ParseArguments(kRead, {"--", "--help"});
  ASSERT_TRUE(after.parsed);
  EXPECT_FALSE(after.parsed->helpAsked);
  EXPECT_EQ(after.parsed->positional, std::vector<std::string>{"--help"});
}

// The -h line and the full stop after the exit codes are not in the table; CommandHelp adds them.
// Options without a short name are indented so that the long names line up.
TEST(ArgumentsTest, TheHelpOfACommandComesFromItsTable) {
  EXPECT_EQ(UsageLine(kRead), "px3 read SORTIE [--attente S] [--port PORT] [--remplacer]");
  EXPECT_EQ(CommandHelp(kRead),
            "Usage : px3 read SORTIE [--attente S] [--port PORT] [--remplacer]\n"
            "Lit le poste.\n"
            "\n"
            "Options :\n"
            "      --attente S  attend S secondes\n"
            "  -p, --port PORT  le port\n"
            "      --remplacer  remplace SORTIE\n"
            "  -h, --help       cette aide\n"
            "\n"
            "Codes de sortie : 0 lu.\n");
}

// The indent applies to continuation lines and counts in the width: at width 7 and indent 2, "
// trois" fills its line exactly. The first line and those after a newline already in the text get
// no indent. A word longer than the width stays whole. In "px3 read ; fin" at width 9, "px3 read"
// would fit, but the semicolon must stay with "read", so both move down.
TEST(ArgumentsTest, TextIsCutBetweenWordsWithinItsColumns) {
  struct Case {
    std::string text;
    std::size_t width, indent;
    std::string wrapped;
  };
  const Case cases[] = {
      {"", 10, 0, "\n"},
      {"un deux trois", 80, 0, "un deux trois\n"},
      {"un deux trois", 7, 2, "un deux\n  trois\n"},
      {"été été été", 7, 0, "été été\nété\n"},  // columns, not bytes
      {"anticonstitutionnellement x", 10, 0, "anticonstitutionnellement\nx\n"},
      {"  a  b", 80, 0, "  a  b\n"},          // leading and double blanks kept
      {"a b\nc d", 3, 1, "a b\nc d\n"},        // each line a paragraph
      // French blanks before ; : and inside « » never start or end a line.
      {"px3 read ; fin", 9, 0, "px3\nread ;\nfin\n"},
      {"voir « man px3 »", 9, 0, "voir\n« man\npx3 »\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.width, c.indent), c.wrapped) << c.text;
  EXPECT_EQ(TextColumns("é»«"), 3u);
}

}  // namespace
}  // namespace px3::cli

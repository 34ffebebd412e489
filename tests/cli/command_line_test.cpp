/*
 * Runs the px3 command line inside the test process: string streams stand in for the terminal, and
 * each test compares the exit status and the French text with what a user should get. Most tests
 * go through RunPx3, which hands arguments, settings and standard input to RunCommandLine; the
 * init tests call InitFolder directly to choose both folders. A ScratchDir is the working
 * directory while it lives, so it has to be created before a command names a bare file such as
 * PROGDEF.PX3. The last tests leave the commands aside and check the progress line by itself.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "cli/arguments.h"
#include "cli/commands/init.h"
#include "platform/text/printable_text.h"
#include "cli/progress_line.h"
#include "cli/shipped_data.h"
#include "platform/files/output_stream.h"
#include "platform/printing/printer.h"
#include "platform/process/settings.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

// What one run left behind: the exit status and the full text of both streams, kept apart so that
// a test can require one of them to be empty.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// Each call builds its own streams, so nothing carries over from one run to the next. Settings
// left out are a default Settings, and input left out is an empty standard input, not the
// terminal's.
Ran RunPx3(std::vector<std::string> args, const Settings& settings = {}, std::string input = {}) {
  std::ostringstream out, err;
  std::istringstream in(input);
  const int status = RunCommandLine(args, {out, err, &in}, settings);
  return {status, out.str(), err.str()};
}

// The lines of `text` wider than a terminal of 80 columns.
std::vector<std::string> WideLines(const std::string& text) {
  // Width is measured with TextColumns rather than size(), because an accented letter takes two
  // bytes in UTF-8 but one column. The offending lines themselves are returned, so a failed
  // comparison with an empty vector prints them.
  std::vector<std::string> wide;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (TextColumns(line) > kTextColumns) wide.push_back(line);
  return wide;
}

// The commands --help lists ("  px3 NAME ...").
std::vector<std::string> ListedCommands() {
  // The names are taken from the help text itself, so a command added there is covered by the
  // tests that loop over this list without being added here.
  std::vector<std::string> names;
  std::istringstream lines(RunPx3({"--help"}).out);
  for (std::string line; std::getline(lines, line);) {
    // The prefix is six characters long, so a name starts at index 6. The size check comes before
    // line[6] is read, and a '-' there marks an option line such as "px3 --version", which is no
    // command.
    if (line.rfind("  px3 ", 0) != 0 || line.size() < 7 || line[6] == '-') continue;
    // For "  px3 init [DOSSIER]" the next space is at 10, and 10 - 6 = 4 characters give "init".
    // With no space after the name, find returns npos and substr stops at the end of the line.
    names.push_back(line.substr(6, line.find(' ', 6) - 6));
  }
  return names;
}

// A wrong command line ends with kUnreadable, the status unreadable files get too, and its
// explanation goes to the error stream.
TEST(CommandLineTest, HelpVersionAndWrongCommandLines) {
  const Ran help = RunPx3({"--help"});
  EXPECT_EQ(help.status, kSuccess);
  EXPECT_NE(help.out.find("px3 init [DOSSIER]"), std::string::npos);
  EXPECT_EQ(RunPx3({"-h"}).out, help.out);
  const Ran version = RunPx3({"--version"});
  EXPECT_EQ(version.status, kSuccess);
  // rfind with position 0 can match at the start alone, so this is a "starts with" test; the
  // version number after it is left free.
  EXPECT_EQ(version.out.rfind("px3 ", 0), 0u);

  const Ran unknown = RunPx3({"programme"});
  EXPECT_EQ(unknown.status, kUnreadable);
  EXPECT_NE(unknown.err.find("commande inconnue"), std::string::npos);
  // init takes at most one folder, so a second one is refused rather than ignored.
  EXPECT_EQ(RunPx3({"init", "a", "b"}).status, kUnreadable);
}

TEST(CommandLineTest, EachCommandHasItsHelpAndEveryLineFitsEightyColumns) {
  const Ran help = RunPx3({"--help"});
  EXPECT_EQ(WideLines(help.out), std::vector<std::string>{});
  const std::vector<std::string> names = ListedCommands();
  // Checked before the loop over names: were the help's layout to change and ListedCommands to
  // return nothing, that loop would pass without having tested a command.
  for (const char* expected : {"check", "print", "diff", "read", "program", "verify", "factory",
                               "init", "ports"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  for (const std::string& name : names) {
    for (const char* ask : {"--help", "-h"}) {
      const Ran command = RunPx3({name, ask});
      EXPECT_EQ(command.status, kSuccess) << name;
      // The usage line must come first and name the command asked for, which shows that the
      // general help was not printed in its place.
      EXPECT_EQ(command.out.rfind("Usage : px3 " + name, 0), 0u) << command.out;
      EXPECT_NE(command.out.find("Codes de sortie : 0 "), std::string::npos) << name;
      EXPECT_EQ(WideLines(command.out), std::vector<std::string>{}) << name;
      EXPECT_TRUE(command.err.empty()) << command.err;
    }
    // A wrong command line says how to get the help, within the columns too.
    const Ran wrong = RunPx3({name, "--pas-une-option"});
    EXPECT_EQ(wrong.status, kUnreadable) << name;
    EXPECT_NE(wrong.err.find("px3 " + name + " --help"), std::string::npos) << wrong.err;
    EXPECT_EQ(WideLines(wrong.err), std::vector<std::string>{}) << name;
  }
}

// /dev/full is a Linux device that opens normally but fails each write with ENOSPC, which gives a
// full disk without filling one.
TEST(CommandLineTest, AFailedWriteToStandardOutputIsReportedWithItsReason) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  std::ostringstream err;
  int status = 0;
  {
    // The stream lives in its own block so that it is destroyed while the descriptor is still
    // open. The status comes from RunCommandLine, so the failed write has to be noticed before
    // that call returns, not in the stream's destructor.
    DescriptorOutputStream out(full);
    status = RunCommandLine({"--help"}, {out, err});
  }
  ::close(full);
  EXPECT_EQ(status, kUnreadable);
  // The whole text is compared: a single message, with the system's reason put into French.
  EXPECT_EQ(err.str(), "px3 : écriture impossible sur la sortie standard : plus de place sur le "
                       "support\n");
}

TEST(CommandLineTest, TheSimulatedSetsFaultsReachTheCommandLine) {
  testing::ScratchDir dir;
  // Through --port, -p before the command, or PX3_SERIAL: the simulated set
  // is chosen, and a fault setting it does not understand ends the command
  // before anything is done.
  const Settings faulty{.simFaults = "silent@nulle-part"};
  // The same faulty setting with the port named by the settings too, for the one case below whose
  // arguments name no port.
  Settings simulated = faulty;
  simulated.serial = "sim";
  // The pairs cover an option after the command, one before it, the --port=sim form, and the
  // settings alone. If one of these ways failed to select the simulated set, the fault setting
  // would go unread and its message would be missing.
  for (const auto& [args, settings] :
       {std::pair{std::vector<std::string>{"read", "x.px3", "--port", "sim"}, faulty},
        std::pair{std::vector<std::string>{"-p", "sim", "read", "x.px3"}, faulty},
        std::pair{std::vector<std::string>{"--port=sim", "factory"}, faulty},
        std::pair{std::vector<std::string>{"read", "x.px3"}, simulated}}) {
    const Ran ran = RunPx3(args, settings);
    EXPECT_EQ(ran.status, kUnreadable) << ran.err;
    EXPECT_NE(ran.err.find("« silent@nulle-part » n'est pas un défaut connu"), std::string::npos)
        << ran.err;
    EXPECT_EQ(WideLines(ran.err), std::vector<std::string>{}) << ran.err;
    // read would create x.px3; its absence shows that the refusal came before the output was
    // touched.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.px3"));
  }
  // An empty value is refused as a missing port, not treated as if --port had not been given.
  const Ran empty = RunPx3({"read", "x.px3", "--port", ""});
  EXPECT_EQ(empty.status, kUnreadable);
  EXPECT_NE(empty.err.find("--port attend un port"), std::string::npos) << empty.err;
}

// A speed of the simulated lines not understood ends a command on a
// simulated set, and a fleet, before anything is done.
TEST(CommandLineTest, ASimulatedSpeedNotUnderstoodEndsTheCommand) {
  testing::ScratchDir dir;
  // "0" lies just under the accepted range of 1 to 100, so it tests the lower bound rather than a
  // text that is no number.
  const Settings fast{.simSpeed = "0"};
  // read and verify talk to one set, with and without a number after "sim", while fleet program is
  // a command of its own kind; the setting has to be checked on both paths.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"read", "x.px3", "--port", "sim"},
        std::vector<std::string>{"verify", "x.px3", "--port", "sim:2"},
        std::vector<std::string>{"fleet", "program", "lot", "--port", "sim:1"}}) {
    const Ran ran = RunPx3(args, fast);
    EXPECT_EQ(ran.status, kUnreadable) << args[0];
    EXPECT_NE(ran.err.find("PX3_SIM_SPEED : « 0 » n'est pas un nombre de 1 à 100"), std::string::npos)
        << ran.err;
    EXPECT_EQ(WideLines(ran.err), std::vector<std::string>{}) << ran.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.px3"));
}

// The configuration is passed as the input string. In messages "-" is shown as "l'entrée
// standard", since a dash would tell the user little.
TEST(CommandLineTest, FileArgumentsReadFromStandardInputWhenTheyAreADash) {
  testing::ScratchDir dir;
  dir.CopyDataFile("PROGDEF.PX3");
  const std::string factory = dir.ReadFile("PROGDEF.PX3");
  const Ran check = RunPx3({"check", "-"}, {}, factory);
  EXPECT_EQ(check.status, kSuccess) << check.err;
  EXPECT_EQ(check.out, "l'entrée standard : contrôles de cohérence passés\n");
  // Two lines are far fewer than a configuration holds, so this input ends too early; the message
  // gives the number of lines found.
  const Ran shortInput = RunPx3({"check", "-"}, {}, "1\r\n2\r\n");
  EXPECT_EQ(shortInput.status, kUnreadable);
  EXPECT_NE(shortInput.err.find("fichier illisible l'entrée standard : seulement 2 lignes"),
            std::string::npos)
      << shortInput.err;
  EXPECT_EQ(RunPx3({"diff", "PROGDEF.PX3", "-"}, {}, factory).status, kSuccess);
  // Standard input can be read once, so it cannot be both sides of a comparison; "-" twice is
  // refused instead of comparing the file with an empty rest.
  EXPECT_EQ(RunPx3({"diff", "-", "-"}, {}, factory).status, kUnreadable);
  // "--" ends the options: a file named like one is read.
  dir.WriteFile("-x.PX3", factory);
  EXPECT_EQ(RunPx3({"check", "--", "-x.PX3"}).status, kSuccess);
}

TEST(CommandLineTest, PrintWritesTheEncodingAsked) {
  testing::ScratchDir dir;
  dir.CopyDataFile("PROGDEF.PX3");
  const Ran cp437 = RunPx3({"print", "PROGDEF.PX3", "-o", "-"});
  ASSERT_EQ(cp437.status, kSuccess) << cp437.err;
  EXPECT_NE(cp437.out.find("\xCD"), std::string::npos);  // "═" in code page 437
  // The UTF-8 printout must equal the code page 437 one after conversion, so the option changes
  // the encoding and nothing in the layout.
  const Ran utf8 = RunPx3({"print", "PROGDEF.PX3", "-o", "-", "--utf8"});
  EXPECT_EQ(utf8.out, PrintoutAsUtf8(cp437.out));
  ASSERT_EQ(RunPx3({"print", "PROGDEF.PX3", "--sortie", "impression.txt", "--utf8"}).status,
            kSuccess);
  EXPECT_EQ(dir.ReadFile("impression.txt"), utf8.out);
  // Naming code page 437 gives the same bytes as naming no encoding: it is the default.
  EXPECT_EQ(RunPx3({"print", "PROGDEF.PX3", "-o", "-", "--cp437"}).out, cp437.out);
  // Three refusals: an encoding with no output to apply it to, two encodings at once, and an
  // output given twice, where neither value silently wins.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"print", "PROGDEF.PX3", "--utf8"},
        {"print", "PROGDEF.PX3", "-o", "-", "--utf8", "--cp437"},
        {"print", "PROGDEF.PX3", "-o", "a", "-o", "b"}}) {
    const Ran ran = RunPx3(wrong);
    EXPECT_EQ(ran.status, kUnreadable) << ran.err;
    EXPECT_EQ(WideLines(ran.err), std::vector<std::string>{}) << ran.err;
  }
}

// set and channels import change FICHIER itself when no --sortie is given; their help must
// say so rather than promise the standard output.
TEST(CommandLineTest, CommandsThatChangeTheirFileInPlaceSaySoInTheirHelp) {
  testing::ScratchDir dir;
  dir.CopyDataFile("PROGDEF.PX3");
  const std::string factory = dir.ReadFile("PROGDEF.PX3");
  dir.WriteFile("plan.csv", "canal;puissance\r\n1;25 W\r\n");
  // Each case pairs a command's help with a run that changes the file, so the promise and the
  // behaviour are tested together.
  const struct {
    std::vector<std::string> help;
    std::vector<std::string> run;
  } cases[] = {
      {{"set", "--help"}, {"set", "PROGDEF.PX3", "canal.01.puissance=25 W"}},
      {{"channels", "--help"}, {"channels", "import", "PROGDEF.PX3", "plan.csv"}},
  };
  for (const auto& c : cases) {
    // The previous case changed the file in place, so the factory content is put back; otherwise
    // the comparison below could succeed on an old change.
    dir.WriteFile("PROGDEF.PX3", factory);
    const Ran ran = RunPx3(c.run);
    EXPECT_EQ(ran.status, kSuccess) << ran.err;
    // Nothing on standard output: the result went into the file.
    EXPECT_EQ(ran.out, "") << c.run[0];
    EXPECT_NE(dir.ReadFile("PROGDEF.PX3"), factory) << c.run[0];
    const std::string help = RunPx3(c.help).out;
    // The help is wrapped to the terminal's width, so a phrase may be split by a line end and an
    // indent. Each run of white space becomes one space before the search.
    const std::string flat = std::regex_replace(help, std::regex("\\s+"), " ");
    EXPECT_NE(flat.find("FICHIER"), std::string::npos);
    // The two commands word it differently, so either phrase is accepted.
    EXPECT_TRUE(flat.find("au lieu de FICHIER") != std::string::npos ||
                flat.find("FICHIER pour import") != std::string::npos)
        << help;
  }
}

TEST(SettingsTest, EachVariableOfTheEnvironmentHasItsSetting) {
  const std::map<std::string, std::string> environment = {
      {"PX3_SERIAL", "/dev/ttyUSB0"}, {"PX3_SIM_FAULTS", "silent"}, {"PX3_PRINTER", "file:x"},
      {"PX3_BACKUP_DIR", "/copies"},  {"PX3_DRIVE_A", "/media/a"},  {"PX3_DRIVE_B", "/media/b"},
      {"PX3_SIM_SPEED", "10"},        {"TERM", "xterm"}};
  // ReadSettings asks for each variable through the function it is given, so the test needs no
  // change to the process's real environment. The pointers returned point into the map, which
  // outlives every use of the settings here.
  const Settings settings = ReadSettings([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
  EXPECT_EQ(settings.serial, "/dev/ttyUSB0");
  EXPECT_EQ(settings.simFaults, "silent");
  EXPECT_EQ(settings.printer, "file:x");
  EXPECT_EQ(settings.backupDir, "/copies");
  EXPECT_EQ(settings.driveA, "/media/a");
  EXPECT_EQ(settings.driveB, "/media/b");
  EXPECT_EQ(settings.simSpeed, "10");
  EXPECT_EQ(settings.term, "xterm");
  // A null pointer is how getenv reports an unset variable; each setting must then be an empty
  // string.
  const Settings none = ReadSettings([](const char*) -> const char* { return nullptr; });
  EXPECT_TRUE(none.serial.empty() && none.simFaults.empty() && none.printer.empty() &&
              none.backupDir.empty() && none.driveA.empty() && none.driveB.empty() &&
              none.simSpeed.empty() && none.term.empty());
}

// A day is 24 x 60 x 60 = 86400 seconds, so 86401 is the first value too large, as 0 is the last
// too small. Fractions, words and an empty value are refused with the same message, which names
// the option at fault.
TEST(CommandLineTest, TheTimesOfATransferAreWholeSecondsFromOneToADay) {
  EXPECT_NE(RunPx3({"--help"}).out.find("--silence S"), std::string::npos);
  for (const char* option : {"--attente", "--silence"})
    for (const char* value : {"0", "86401", "2.5", "trente", ""}) {
      SCOPED_TRACE(std::string(option) + " " + value);
      const Ran ran = RunPx3({"read", "LU.PX3", option, value});
      EXPECT_EQ(ran.status, kUnreadable);
      EXPECT_NE(ran.err.find(std::string(option) + " attend un nombre de secondes"), std::string::npos)
          << ran.err;
    }
}

TEST(CommandLineTest, ALeaseIsWholeSecondsAndOnlyForAFleetSharedOnAServer) {
  // 30 is a good value, so the refusal can come from the missing --journal alone.
  const Ran unshared = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot", "--bail", "30"});
  EXPECT_EQ(unshared.status, kUnreadable);
  EXPECT_NE(unshared.err.find("--bail ne sert qu'à un lot partagé"), std::string::npos) << unshared.err;
  // Here the journal is given and the value is wrong. The message about the number shows that this
  // is what the user is told, not a failure to reach a server.
  const Ran zero = RunPx3({"fleet", "prepare", "PROGDEF.PX3", "plan.csv", "-o", "lot", "--bail", "0",
                           "--journal", "host=/nowhere dbname=atelier"});
  EXPECT_EQ(zero.status, kUnreadable);
  EXPECT_NE(zero.err.find("--bail attend un nombre de secondes"), std::string::npos) << zero.err;
}

TEST(CommandLineTest, InitCopiesTheShippedFilesAndOverwritesNothing) {
  testing::ScratchDir dir;
  // Stands for a help file the user has edited; a copy over it would lose the work.
  dir.WriteFile("px3aide.hlp", "mine\r\n");
  std::ostringstream out, err;
  // A file already there is not a failure: init says so on standard output, copies the others and
  // still succeeds.
  EXPECT_EQ(InitFolder(testing::DataDir(), dir.path(), {out, err}), kSuccess);
  EXPECT_EQ(dir.ReadFile("px3aide.hlp"), "mine\r\n");
  EXPECT_EQ(dir.ReadFile("PROGDEF.PX3"), dir.ReadFile((testing::DataDir() / "PROGDEF.PX3").string()));
  EXPECT_NE(out.str().find("px3aide.hlp existe déjà"), std::string::npos);
  EXPECT_TRUE(err.str().empty());
}

TEST(CommandLineTest, InitIntoAFolderThatCannotTakeFilesSaysSo) {
  testing::ScratchDir dir;
  std::ostringstream out, err;
  // A mistyped parent is not made.
  EXPECT_EQ(InitFolder(testing::DataDir(), dir.path() / "absent" / "atelier", {out, err}),
            kUnreadable);
  EXPECT_NE(err.str().find("impossible de créer"), std::string::npos);
  EXPECT_NE(err.str().find("dossier absent"), std::string::npos) << err.str();
  // The missing parent was not created on the way to the failure either.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));
}

TEST(CommandLineTest, InitMakesTheFolderWhenItsParentExists) {
  testing::ScratchDir dir;
  // The second name ends with a slash, as shell completion leaves it. The path read below then
  // holds "autre//px3aide.hlp", which POSIX treats as a single slash.
  for (const std::string folder : {"atelier", "autre/"}) {
    std::ostringstream out, err;
    EXPECT_EQ(InitFolder(testing::DataDir(), dir.path() / folder, {out, err}), kSuccess)
        << err.str();
    EXPECT_EQ(dir.ReadFile(folder + "/px3aide.hlp"),
              dir.ReadFile((testing::DataDir() / "px3aide.hlp").string()));
    EXPECT_NE(out.str().find("créé"), std::string::npos);
  }
}

TEST(PrintableText, ControlCharactersBecomeQuestionMarksAndTheRestStays) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  // Line ends and tabs stay, since messages need them. U+009B is two bytes in UTF-8 but becomes
  // one question mark. Its literal is split before "31m" because a hexadecimal escape takes all
  // the digits that follow, and "\x9b31" would be a different, too large number.
  const Case cases[] = {
      {"ESSAI.PX3", "ESSAI.PX3"},
      {"A\x1b[2JB.PX3", "A?[2JB.PX3"},
      {"bell\x07\x7f", "bell??"},
      {"ligne\n\ttab\r", "ligne\n\ttab\r"},
      {"c1 \xc2\x9b" "31m", "c1 ?31m"},     // U+009B, the one-byte CSI
      {"été \xc2\xa0", "été \xc2\xa0"},  // a no-break space is no control
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintableText(c.text), c.shown) << c.text;
    std::ostringstream target;
    {
      // Fed byte by byte, the stream cannot judge \xc2 until the next byte comes: \x9b makes a
      // control character of it, \xa0 a character to keep. The block ends the stream before the
      // target is read, so nothing can still be held back.
      PrintableStream stream(target);
      for (char ch : c.text) stream << ch;  // a byte at a time, as a stream may get them
    }
    EXPECT_EQ(target.str(), c.shown) << c.text;
  }
}

// A name typed or globbed with an escape sequence in it is not played on the
// user's terminal by the command's messages.
TEST(CommandLineTest, NamesWithControlCharactersAreShownWithQuestionMarks) {
  testing::ScratchDir dir;
  std::ostringstream out, err;
  // The file does not exist, so the name comes back in the error message. ESC and BEL each become
  // one question mark, and the rest of the name stays readable.
  EXPECT_EQ(RunCommandLine({"check", "A\x1b]0;title\x07.PX3"}, {out, err}), kUnreadable);
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("A?]0;title?.PX3"), std::string::npos) << err.str();
}

// Something the start would refuse under a shipped file's name is left as
// it is, but said, and the command fails.
TEST(CommandLineTest, InitSaysWhatStandsUnusableUnderAShippedName) {
  // make puts the obstacle in place by a relative name, so it must run while the case's scratch
  // folder exists.
  struct Case {
    const char* what;
    std::function<void(const testing::ScratchDir&)> make;
    const char* reason;
  };
  // exists() follows links and answers false for the first of these, so a plain existence test
  // would take the name for free. The other two exist but are not regular files.
  const Case cases[] = {
      {"a link to nothing",
       [](const testing::ScratchDir&) { std::filesystem::create_symlink("gone.px3", "PROGDEF.PX3"); },
       "lien symbolique vers un fichier absent"},
      {"a FIFO", [](const testing::ScratchDir&) { ASSERT_EQ(::mkfifo("PROGDEF.PX3", 0644), 0); },
       "ce n'est pas un fichier ordinaire"},
      {"a folder", [](const testing::ScratchDir&) { std::filesystem::create_directory("PROGDEF.PX3"); },
       "ce n'est pas un fichier ordinaire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that one obstacle does not meet the next under the same name.
    testing::ScratchDir dir;
    c.make(dir);
    std::ostringstream out, err;
    EXPECT_EQ(InitFolder(testing::DataDir(), dir.path(), {out, err}), kUnreadable);
    EXPECT_EQ(err.str(), "px3 init : " + (dir.path() / "PROGDEF.PX3").string() +
                             " présent mais inutilisable (" + c.reason +
                             ") ; supprimez-le puis relancez px3 init\n");
    // The obstacle does not stop the copy: the other shipped file is in place although the command
    // fails.
    EXPECT_EQ(dir.ReadFile("px3aide.hlp"), dir.ReadFile((testing::DataDir() / "px3aide.hlp").string()));
  }
}

// The start finds progdef.px3 whatever its letter case: init takes it for
// the factory file too, rather than adding a second one beside it.
TEST(CommandLineTest, InitKeepsAFactoryFileNamedInAnotherLetterCase) {
  testing::ScratchDir dir;
  dir.WriteFile("progdef.px3", "mine\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(InitFolder(testing::DataDir(), dir.path(), {out, err}), kSuccess);
  EXPECT_EQ(dir.ReadFile("progdef.px3"), "mine\r\n");
  // On a file system that ignores letter case, PROGDEF.PX3 "exists" as soon as progdef.px3 does.
  // equivalent() tells that single file from a second one, so the test holds on both kinds of file
  // system.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PROGDEF.PX3") &&
               !std::filesystem::equivalent(dir.path() / "PROGDEF.PX3", dir.path() / "progdef.px3"));
  EXPECT_NE(out.str().find("progdef.px3 existe déjà"), std::string::npos);
}

TEST(CommandLineTest, ShippedDataIsFoundBesideAnInstalledProgramFirst) {
  testing::ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "share" / "px3");
  // One line is enough to be found: the lookup is tested here, not the reading of a configuration.
  dir.WriteFile("share/px3/PROGDEF.PX3", "1\n");
  // The program file itself is never created. Its path alone leads from bin/px3 to share/px3 under
  // the same root.
  EXPECT_EQ(ShippedDataDirectory(dir.path() / "bin" / "px3"), dir.path() / "share" / "px3");
  // From a build folder, the source tree's data.
  EXPECT_TRUE(ShippedDataDirectory(dir.path() / "elsewhere" / "px3").has_value());
}

}  // namespace
}  // namespace px3::cli

namespace px3::cli {
namespace {

TEST(ProgressLineTest, ABarOnATerminalAndAQuarterLineOtherwise) {
  // The bar has 20 cells of 5 % each, rounded down: 42 x 20 / 100 = 8.4 gives 8 marks. The number
  // is padded to three places so the line keeps its width while it is rewritten, and a value above
  // 100 is shown as 100.
  EXPECT_EQ(ProgressBarText(0), "[                    ]   0 %");
  EXPECT_EQ(ProgressBarText(42), "[########            ]  42 %");
  EXPECT_EQ(ProgressBarText(100), "[####################] 100 %");
  EXPECT_EQ(ProgressBarText(130), ProgressBarText(100));

  std::ostringstream log;
  {
    // With a total of 200, a quarter is 50. 10 and 49 stay in the first quarter and 60 in the
    // second, so they add no line; 120 is 60 % and is logged as 50 %. The jump to 200 logs 100 %
    // without a line for 75 %, and the repeated 200 adds nothing.
    ProgressLine line(log, false, "lecture", 200);
    for (std::size_t done : {0, 10, 49, 50, 60, 120, 200, 200}) line.Report(done);
  }
  EXPECT_EQ(log.str(), "lecture : 0 %\nlecture : 25 %\nlecture : 50 %\nlecture : 100 %\n");

  std::ostringstream tty;
  {
    // On a terminal each report starts with a carriage return and writes over the last one. The
    // destructor ends the unfinished line, so a message that follows starts on a line of its own.
    ProgressLine line(tty, true, "lecture", 200);
    line.Report(0);
    line.Report(100);
  }  // left at 50 %: the line is ended
  EXPECT_EQ(tty.str(), "\rlecture " + ProgressBarText(0) + "\rlecture " + ProgressBarText(50) + "\n");
}

}  // namespace
}  // namespace px3::cli

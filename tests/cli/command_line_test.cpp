#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>

#include <sstream>

#include "cli/init_command.h"
#include "cli/printable_text.h"
#include "cli/progress_line.h"
#include "cli/shipped_data.h"
#include "scratch_dir.h"

namespace px3::cli {
namespace {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran RunPx3(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunCommandLine(args, {out, err});
  return {status, out.str(), err.str()};
}

TEST(CommandLineTest, HelpVersionAndWrongCommandLines) {
  const Ran help = RunPx3({"--help"});
  EXPECT_EQ(help.status, kSuccess);
  EXPECT_NE(help.out.find("px3 init [DOSSIER]"), std::string::npos);
  EXPECT_EQ(RunPx3({"-h"}).out, help.out);
  const Ran version = RunPx3({"--version"});
  EXPECT_EQ(version.status, kSuccess);
  EXPECT_EQ(version.out.rfind("px3 ", 0), 0u);

  const Ran unknown = RunPx3({"programme"});
  EXPECT_EQ(unknown.status, kUnreadable);
  EXPECT_NE(unknown.err.find("commande inconnue"), std::string::npos);
  EXPECT_EQ(RunPx3({"init", "a", "b"}).status, kUnreadable);
}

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

TEST(CommandLineTest, InitCopiesTheShippedFilesAndOverwritesNothing) {
  testing::ScratchDir dir;
  dir.WriteFile("px3aide.hlp", "mine\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(InitFolder(testing::DataDir(), dir.path(), {out, err}), kSuccess);
  EXPECT_EQ(dir.ReadFile("px3aide.hlp"), "mine\r\n");
  EXPECT_EQ(dir.ReadFile("PROGDEF.PX3"), dir.ReadFile((testing::DataDir() / "PROGDEF.PX3").string()));
  EXPECT_NE(out.str().find("px3aide.hlp existe déjà"), std::string::npos);
  EXPECT_TRUE(err.str().empty());
}

TEST(CommandLineTest, InitIntoAFolderThatCannotTakeFilesSaysSo) {
  testing::ScratchDir dir;
  std::ostringstream out, err;
  EXPECT_EQ(InitFolder(testing::DataDir(), dir.path() / "absent", {out, err}), kUnreadable);
  EXPECT_NE(err.str().find("impossible de créer"), std::string::npos);
  EXPECT_NE(err.str().find("dossier absent"), std::string::npos) << err.str();
}

TEST(PrintableText, ControlCharactersBecomeQuestionMarksAndTheRestStays) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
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
  EXPECT_EQ(RunCommandLine({"check", "A\x1b]0;title\x07.PX3"}, {out, err}), kUnreadable);
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("A?]0;title?.PX3"), std::string::npos) << err.str();
}

// Something the start would refuse under a shipped file's name is left as
// it is, but said, and the command fails.
TEST(CommandLineTest, InitSaysWhatStandsUnusableUnderAShippedName) {
  struct Case {
    const char* what;
    std::function<void(const testing::ScratchDir&)> make;
    const char* reason;
  };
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
    testing::ScratchDir dir;
    c.make(dir);
    std::ostringstream out, err;
    EXPECT_EQ(InitFolder(testing::DataDir(), dir.path(), {out, err}), kUnreadable);
    EXPECT_EQ(err.str(), "px3 init : " + (dir.path() / "PROGDEF.PX3").string() +
                             " présent mais inutilisable (" + c.reason +
                             ") ; supprimez-le puis relancez px3 init\n");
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
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PROGDEF.PX3") &&
               !std::filesystem::equivalent(dir.path() / "PROGDEF.PX3", dir.path() / "progdef.px3"));
  EXPECT_NE(out.str().find("progdef.px3 existe déjà"), std::string::npos);
}

TEST(CommandLineTest, ShippedDataIsFoundBesideAnInstalledProgramFirst) {
  testing::ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "share" / "px3");
  dir.WriteFile("share/px3/PROGDEF.PX3", "1\n");
  EXPECT_EQ(ShippedDataDirectory(dir.path() / "bin" / "px3"), dir.path() / "share" / "px3");
  // From a build folder, the source tree's data.
  EXPECT_TRUE(ShippedDataDirectory(dir.path() / "elsewhere" / "px3").has_value());
}

}  // namespace
}  // namespace px3::cli

namespace px3::cli {
namespace {

TEST(ProgressLineTest, ABarOnATerminalAndAQuarterLineOtherwise) {
  EXPECT_EQ(ProgressBarText(0), "[                    ]   0 %");
  EXPECT_EQ(ProgressBarText(42), "[########            ]  42 %");
  EXPECT_EQ(ProgressBarText(100), "[####################] 100 %");
  EXPECT_EQ(ProgressBarText(130), ProgressBarText(100));

  std::ostringstream log;
  {
    ProgressLine line(log, false, "lecture", 200);
    for (std::size_t done : {0, 10, 49, 50, 60, 120, 200, 200}) line.Report(done);
  }
  EXPECT_EQ(log.str(), "lecture : 0 %\nlecture : 25 %\nlecture : 50 %\nlecture : 100 %\n");

  std::ostringstream tty;
  {
    ProgressLine line(tty, true, "lecture", 200);
    line.Report(0);
    line.Report(100);
  }  // left at 50 %: the line is ended
  EXPECT_EQ(tty.str(), "\rlecture " + ProgressBarText(0) + "\rlecture " + ProgressBarText(50) + "\n");
}

}  // namespace
}  // namespace px3::cli

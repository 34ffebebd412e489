// The printer devices: a device file (here FIFOs and plain files), the
// spooler's answers, the text it is given, and the command runner under it.
#include "platform/printing/printer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <atomic>
#include <csignal>
#include <thread>

#include "platform/process/command_runner.h"
#include "platform/text/cp437.h"
#include "platform/printing/device_printer.h"
#include "platform/time/real_clock.h"
#include "platform/printing/spooler_printer.h"
#include "scratch_dir.h"

namespace px3::testing {
namespace {

TEST(PrinterTest, ParallelStatusIsReadyOnlyWhenSelectedNotBusyWithPaperAndNoError) {
  struct Case {
    int status;
    bool ready;
  };
  const Case cases[] = {
      {0x98, true},   // not busy, selected, no error
      {0xD8, true},   // acknowledge line up as well
      {0x18, false},  // busy
      {0x88, false},  // not selected (off line)
      {0x90, false},  // error line active
      {0xB8, false},  // paper out
      {0x00, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParallelStatusReady(c.status), c.ready) << c.status;
}

TEST(PrinterTest, TheSpoolerGetsUtf8WithLineFeedsAndFormFeeds) {
  const std::string cp437 = std::string("é┌─┐\r\n\f\r\n"_cp) + "x\r";
  EXPECT_EQ(PrintoutAsUtf8(cp437), "é┌─┐\n\f\nx♪");
}

TEST(PrinterTest, LpstatAnswersAreRead) {
  EXPECT_EQ(DefaultDestination("system default destination: Bureau_2\n"), "Bureau_2");
  EXPECT_EQ(DefaultDestination("no system default destination\n"), "");
  EXPECT_EQ(DefaultDestination(""), "");
  // A name is one word, whatever blanks or line end follow it.
  EXPECT_EQ(DefaultDestination("system default destination:\tBureau \r\n"), "Bureau");
  EXPECT_EQ(DefaultDestination("system default destination: Bureau\r Autre\n"), "Bureau");
  EXPECT_TRUE(DestinationAccepts("Bureau accepting requests since Tue 22 Dec\n", "Bureau"));
  EXPECT_TRUE(DestinationAccepts("A accepting requests since x\nBureau accepting requests\n",
                                 "Bureau"));
  EXPECT_FALSE(DestinationAccepts("Bureau not accepting requests since x -\n", "Bureau"));
  EXPECT_FALSE(DestinationAccepts("Bureau2 accepting requests since x\n", "Bureau"));
  EXPECT_FALSE(DestinationAccepts("x accepting requests", ""));
}

class DevicePrinterTest : public ::testing::Test {
 protected:
  std::filesystem::path Fifo(const char* name) {
    const std::filesystem::path path = scratch.path() / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  ScratchDir scratch;
};

TEST_F(DevicePrinterTest, AMissingOrUnwritableDeviceIsNotReady) {
  EXPECT_FALSE(DevicePrinter((scratch.path() / "lp0").string()).IsReady());
  // A FIFO with no reader is a printer switched off.
  EXPECT_FALSE(DevicePrinter(Fifo("off").string()).IsReady());
  std::string problem;
  EXPECT_EQ(DevicePrinter((scratch.path() / "lp0").string()).Start(problem), nullptr);
  // The reason is shown in an alert, in French like the screens.
  EXPECT_NE(problem.find("lp0 : fichier ou dossier absent"), std::string::npos) << problem;
}

// A device path that names a regular file would overwrite its start: the
// setting is refused, pointing to file:, and the file is left alone, also
// when it appears after the setting was looked at.
TEST_F(DevicePrinterTest, ARegularFileIsRefusedAndLeftAlone) {
  scratch.WriteFile("notes.txt", "someone's notes");
  std::filesystem::create_symlink("notes.txt", "link.txt");
  for (const char* name : {"notes.txt", "link.txt"}) {
    DevicePrinter printer((scratch.path() / name).string());
    EXPECT_EQ(printer.Refusal(), kPrinterIsAFile) << name;
    EXPECT_FALSE(printer.IsReady()) << name;
    std::string problem;
    EXPECT_EQ(printer.Start(problem), nullptr) << name;
    EXPECT_EQ(problem, kPrinterIsAFile) << name;
  }
  EXPECT_EQ(scratch.ReadFile("notes.txt"), "someone's notes");
  for (const std::string& device : {std::string("/dev/null"), (scratch.path() / "lp0").string()})
    EXPECT_EQ(DevicePrinter(device).Refusal(), "") << device;
}

TEST_F(DevicePrinterTest, AFullDeviceSaysSoInFrench) {
  DevicePrinter printer("/dev/full");
  ASSERT_TRUE(printer.IsReady());
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  ASSERT_NE(job, nullptr) << problem;
  EXPECT_FALSE(job->Write("first line\r\n"));
  EXPECT_EQ(job->problem(), "plus de place sur le support");
}

TEST_F(DevicePrinterTest, TheBytesReachTheDeviceAsTheyAre) {
  const std::filesystem::path fifo = Fifo("lp");
  const std::string bytes = std::string(200'000, '\xC4') + "\r\n\f";  // more than a pipe holds
  // The reading end is open before the printer looks, and holds a writing
  // reference as well, so the printer's ready check opening and closing the
  // FIFO is no end of input; the reader stops once the bytes are there, or
  // after ten seconds without any.
  const int end = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(end, 0);
  std::string got;
  std::thread reader([&] {
    char buffer[65536];
    pollfd p{end, POLLIN, 0};
    while (got.size() < bytes.size() && ::poll(&p, 1, 10'000) > 0) {
      const ssize_t n = ::read(end, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  DevicePrinter printer(fifo.string());
  EXPECT_TRUE(printer.IsReady());
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  EXPECT_NE(job, nullptr) << problem;
  if (job) {
    EXPECT_TRUE(job->Write(bytes));
    EXPECT_TRUE(job->Finish());
    job.reset();
  }
  reader.join();
  ::close(end);
  EXPECT_EQ(got, bytes);
}

TEST_F(DevicePrinterTest, ADeviceThatGoesAwayFailsTheWriteAndTheProgramGoesOn) {
  const std::filesystem::path fifo = Fifo("lp");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DevicePrinter printer(fifo.string(), 200);
  ASSERT_TRUE(printer.IsReady());
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(job->Write("first line\r\n"));
  ::close(reader);  // switched off mid-printout: SIGPIPE must not end us
  EXPECT_FALSE(job->Write("second line\r\n"));
  EXPECT_EQ(job->problem(), "liaison coupée");
}

TEST_F(DevicePrinterTest, ADeviceThatStopsTakingBytesIsGivenUpAfterTheStallLimit) {
  const std::filesystem::path fifo = Fifo("lp");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DevicePrinter printer(fifo.string(), 100);
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  ASSERT_NE(job, nullptr);
  EXPECT_FALSE(job->Write(std::string(1 << 20, 'x')));  // nobody reads
  EXPECT_FALSE(job->problem().empty());
  ::close(reader);
}

CommandOptions Options(std::string input, int timeLimitMs = 30'000,
                       std::vector<std::string> environment = {}) {
  CommandOptions options;
  options.input = std::move(input);
  options.timeLimitMs = timeLimitMs;
  options.environment = std::move(environment);
  return options;
}

TEST(CommandRunnerTest, InputGoesInAndBothOutputsComeBack) {
  const CommandResult r =
      RunCommand({"sh", "-c", "cat; echo oops >&2; exit 3"}, Options("l1\nl2\n"));
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.output, "l1\nl2\n");
  EXPECT_EQ(r.errors, "oops\n");
  EXPECT_FALSE(r.ok());
}

TEST(CommandRunnerTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  const CommandResult r = RunCommand({"printf", "%s|", "a b", "$(id)", ";x"}, {});
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.output, "a b|$(id)|;x|");
}

TEST(CommandRunnerTest, TheEnvironmentIsAddedTo) {
  const CommandResult r =
      RunCommand({"sh", "-c", "echo $LC_ALL-$PX3_T"}, Options("", 30'000, {"LC_ALL=C", "PX3_T=1"}));
  EXPECT_EQ(r.output, "C-1\n");
}

TEST(CommandRunnerTest, AMissingProgramIsNotStarted) {
  const CommandResult r = RunCommand({"px3-no-such-program"}, {});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.errors, "fichier ou dossier absent");
}

TEST(CommandRunnerTest, AProgramThatHangsIsKilledAtTheTimeLimit) {
  const CommandResult r = RunCommand({"sleep", "20"}, Options("", 100));
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.ok());
}

// The screens wait for the program on their clock; Esc (here a flag and
// the clock's wake-up, as a key would give) ends the wait, and the program
// is ended and reaped before RunCommand returns, even when a child of its
// own still holds its output open.
TEST(CommandRunnerTest, AWatchedWaitGivenUpEndsAndReapsTheProgram) {
  ScratchDir scratch;
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"a program that sleeps", "echo $$ >pid; exec sleep 20"},
      {"one that ignores SIGTERM", "trap '' TERM; echo $$ >pid; while :; do sleep 1; done"},
      {"one whose child holds its output", "sleep 20 & echo $! >child; echo $$ >pid; wait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealClock clock;
    std::atomic<bool> escape{false};
    std::thread user([&] {
      while (!std::filesystem::exists("pid")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      escape = true;
      clock.Notify();
    });
    const CommandResult r = RunCommand({"sh", "-c", c.script}, Options("", 30'000),
                                       {&clock, [&] { return escape.load(); }});
    user.join();
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.ok());
    const pid_t pid = std::stoi(scratch.ReadFile("pid"));
    EXPECT_NE(::kill(pid, 0), 0) << "the program is still there, or not reaped";
    if (std::filesystem::exists("child")) ::kill(std::stoi(scratch.ReadFile("child")), SIGKILL);
    std::filesystem::remove("pid");
    std::filesystem::remove("child");
  }
}

TEST(CommandRunnerTest, AProgramThatStopsReadingDoesNotEndUs) {
  const CommandResult r =
      RunCommand({"sh", "-c", "head -c 1 >/dev/null"}, Options(std::string(1 << 20, 'x')));
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace px3::testing

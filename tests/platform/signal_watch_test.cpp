// The fatal signals in a child process: the terminal is given back as it
// was prepared (the bytes written, the termios put back) and the temporary
// of a save in progress is removed before the default action ends the
// process; a quit leaves no core file; a write past the file size limit
// fails instead of ending the process.
#include "platform/process/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/time/real_clock.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRestoreBytes = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr const char* kTemporary = ".SAVE.PX3.tmp";

struct Outcome {
  int status = 0;
  std::string written;  // what the child wrote to the terminal
  termios after{};
};

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// The child takes the terminal into raw mode as curses would, prepares the
// restore of the mode it found, starts a save whose temporary is marked,
// then meets `signo`.
Outcome Die(int signo, rlim_t coreLimit, SignalWatchOptions options = {}) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "no pty";
  const pid_t child = fork();
  if (child == 0) {
    rlimit core{coreLimit, coreLimit};
    setrlimit(RLIMIT_CORE, &core);
    RealClock clock;
    SignalWatch signals(clock.notifyFd(), options);
    termios found{};
    tcgetattr(slave, &found);
    termios raw = found;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    signals.PrepareTerminalRestore(slave, found, kRestoreBytes);
    const int fd = ::open(kTemporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
    RemovedOnFatalSignal mark(kTemporary);
    if (fd < 0 || !mark.marked()) _exit(98);
    if (signo == SIGABRT) std::abort();
    kill(getpid(), signo);
    _exit(99);  // the default action did not end the process
  }
  Outcome out;
  waitpid(child, &out.status, 0);
  char buffer[256];
  pollfd p{master, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.written.append(buffer, static_cast<std::size_t>(n));
  }
  tcgetattr(slave, &out.after);
  close(slave);
  close(master);
  return out;
}

void ExpectEndedCleanly(int signo, const Outcome& out, const fs::path& dir) {
  ASSERT_TRUE(WIFSIGNALED(out.status)) << "status " << out.status;
  EXPECT_EQ(WTERMSIG(out.status), signo);
  EXPECT_NE(out.written.find(kRestoreBytes), std::string::npos);
  EXPECT_TRUE(out.after.c_lflag & ICANON) << "the terminal was left raw";
  EXPECT_TRUE(out.after.c_lflag & ECHO);
  EXPECT_TRUE(out.after.c_iflag & ICRNL);
  EXPECT_TRUE(out.after.c_oflag & ONLCR);
  EXPECT_EQ(Names(dir), std::vector<std::string>{}) << "the temporary was left";
}

TEST(SignalWatchFatal, TheTerminalIsGivenBackAndTheTemporaryRemovedBeforeTheDefaultAction) {
  for (int signo : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS, SIGUSR1,
                    SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGSTKFLT, SIGIO,
                    SIGPIPE, SIGRTMIN, SIGRTMIN + 4, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signo));
    testing::ScratchDir dir;
    ExpectEndedCleanly(signo, Die(signo, 0), dir.path());
  }
}

// Work that does not record the stops is ended by them the same way.
TEST(SignalWatchFatal, StopsThatAreNotRecordedEndTheProcessTheSameWay) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signo));
    testing::ScratchDir dir;
    ExpectEndedCleanly(signo, Die(signo, 0, {.recordStops = false}), dir.path());
  }
}

TEST(SignalWatchFatal, AQuitLeavesNoCoreFileWhereCoreFilesAreOn) {
  testing::ScratchDir dir;
  const Outcome out = Die(SIGQUIT, RLIM_INFINITY);
  ASSERT_TRUE(WIFSIGNALED(out.status));
  EXPECT_EQ(WTERMSIG(out.status), SIGQUIT);
  EXPECT_FALSE(WCOREDUMP(out.status));
  for (const auto& entry : fs::directory_iterator(dir.path()))
    ADD_FAILURE() << "left behind: " << entry.path().filename();
}

TEST(SignalWatchFatal, NothingIsWrittenOrRemovedOnceForgottenOrReleased) {
  testing::ScratchDir dir;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = fork();
  if (child == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    RealClock clock;
    SignalWatch signals(clock.notifyFd());
    termios found{};
    tcgetattr(slave, &found);
    signals.PrepareTerminalRestore(slave, found, kRestoreBytes);
    signals.ForgetTerminalRestore();
    ::close(::open("KEPT.PX3", O_WRONLY | O_CREAT, 0600));
    { RemovedOnFatalSignal gone("KEPT.PX3"); }
    RemovedOnFatalSignal released("KEPT.PX3");
    released.Release();
    raise(SIGQUIT);
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  pollfd p{master, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "the forgotten bytes were written";
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"KEPT.PX3"});
  close(slave);
  close(master);
}

// With the watch, a write past the size limit fails with EFBIG; without it,
// SIGXFSZ would end the program in the middle of the write.
TEST(SignalWatch, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
  testing::ScratchDir dir;
  const pid_t child = fork();
  if (child == 0) {
    RealClock clock;
    SignalWatch signals(clock.notifyFd());
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = ::open("BIG", O_WRONLY | O_CREAT, 0600);
    const std::string bytes(4096, 'x');
    ssize_t n = ::write(fd, bytes.data(), bytes.size());  // the part within the limit
    if (n == 1024) n = ::write(fd, bytes.data(), bytes.size());
    _exit(n < 0 && errno == EFBIG ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace px3

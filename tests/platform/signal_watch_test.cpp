// The fatal signals in a child process: the terminal is given back as it
// was prepared (the bytes written, the termios put back) before the default
// action ends the process, and a quit leaves no core file.
#include "platform/signal_watch.h"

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

#include "platform/real_clock.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

constexpr std::string_view kRestoreBytes = "\x1b[0m\x1b[?25h\x1b[?1049l";

struct Outcome {
  int status = 0;
  std::string written;  // what the child wrote to the terminal
  termios after{};
};

// The child takes the terminal into raw mode as curses would, prepares the
// restore of the mode it found, then meets `signo`.
Outcome Die(int signo, rlim_t coreLimit) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "no pty";
  const pid_t child = fork();
  if (child == 0) {
    rlimit core{coreLimit, coreLimit};
    setrlimit(RLIMIT_CORE, &core);
    RealClock clock;
    SignalWatch signals(clock.notifyFd());
    termios found{};
    tcgetattr(slave, &found);
    termios raw = found;
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    signals.PrepareTerminalRestore(slave, found, kRestoreBytes);
    if (signo == SIGABRT) std::abort();
    raise(signo);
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

TEST(SignalWatchFatal, TheTerminalIsGivenBackBeforeTheDefaultAction) {
  for (int signo : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
    SCOPED_TRACE(strsignal(signo));
    testing::ScratchDir dir;
    const Outcome out = Die(signo, 0);
    ASSERT_TRUE(WIFSIGNALED(out.status)) << "status " << out.status;
    EXPECT_EQ(WTERMSIG(out.status), signo);
    EXPECT_NE(out.written.find(kRestoreBytes), std::string::npos);
    EXPECT_TRUE(out.after.c_lflag & ICANON) << "the terminal was left raw";
    EXPECT_TRUE(out.after.c_lflag & ECHO);
  }
}

TEST(SignalWatchFatal, AQuitLeavesNoCoreFileWhereCoreFilesAreOn) {
  testing::ScratchDir dir;
  const Outcome out = Die(SIGQUIT, RLIM_INFINITY);
  ASSERT_TRUE(WIFSIGNALED(out.status));
  EXPECT_EQ(WTERMSIG(out.status), SIGQUIT);
  EXPECT_FALSE(WCOREDUMP(out.status));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ADD_FAILURE() << "left behind: " << entry.path().filename();
}

TEST(SignalWatchFatal, NothingIsWrittenOnceTheRestoreIsForgotten) {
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
    raise(SIGQUIT);
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  pollfd p{master, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "the forgotten bytes were written";
  close(slave);
  close(master);
}

}  // namespace
}  // namespace px3

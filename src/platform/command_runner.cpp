#include "platform/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

#include "platform/error_text.h"
#include "platform/sigpipe_guard.h"

extern char** environ;

namespace px3 {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A pipe whose ends close with it.
struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    if (::pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    CloseEnd(0);
    CloseEnd(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool ok() const { return ends[0] >= 0; }
  void CloseEnd(int i) {
    if (ends[i] >= 0) ::close(ends[i]);
    ends[i] = -1;
  }
};

// Our environment, with the given variables replacing any of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int RemainingMs(SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Feeds the input and drains both outputs until the program closes them or
// the deadline passes; false at the deadline.
bool Exchange(Pipe& in, Pipe& out, Pipe& err, const std::string& input, CommandResult& result,
              SteadyClock::time_point deadline) {
  std::size_t sent = 0;
  if (input.empty()) in.CloseEnd(1);
  if (in.ends[1] >= 0) ::fcntl(in.ends[1], F_SETFL, O_NONBLOCK);
  while (in.ends[1] >= 0 || out.ends[0] >= 0 || err.ends[0] >= 0) {
    std::array<pollfd, 3> fds{{{in.ends[1], POLLOUT, 0},
                               {out.ends[0], POLLIN, 0},
                               {err.ends[0], POLLIN, 0}}};
    const int left = RemainingMs(deadline);
    if (left == 0) return false;
    const int n = ::poll(fds.data(), fds.size(), left);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return false;
    if (n < 0) return true;
    if (fds[0].revents != 0) {
      const ssize_t w = ::write(in.ends[1], input.data() + sent, input.size() - sent);
      if (w > 0) sent += static_cast<std::size_t>(w);
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) in.CloseEnd(1);
    }
    const auto drain = [](Pipe& p, short revents, std::string& into) {
      if (revents == 0) return;
      char buffer[4096];
      const ssize_t r = ::read(p.ends[0], buffer, sizeof buffer);
      if (r > 0) into.append(buffer, static_cast<std::size_t>(r));
      else if (r == 0 || (errno != EINTR && errno != EAGAIN)) p.CloseEnd(0);
    };
    drain(out, fds[1].revents, result.output);
    drain(err, fds[2].revents, result.errors);
  }
  return true;
}

// Waits for the program's end until the deadline, a little at a time.
bool WaitForExit(pid_t pid, int& status, SteadyClock::time_point deadline) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;
    if (RemainingMs(deadline) == 0) return false;
    ::poll(nullptr, 0, 10);
  }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options) {
  CommandResult result;
  if (argv.empty()) return result;
  Pipe in, out, err;
  if (!in.ok() || !out.ok() || !err.ok()) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.ends[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.ends[1], 2);
  // The child starts with the default SIGPIPE and SIGXFSZ actions (px3
  // ignores them) and an empty mask.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = argv;
  std::vector<std::string> env = ChildEnvironment(options.environment);
  std::vector<char*> argp = CStrings(args), envp = CStrings(env);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    result.errors = SystemErrorText(spawned);
    return result;
  }
  result.started = true;
  in.CloseEnd(0);
  out.CloseEnd(1);
  err.CloseEnd(1);

  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(options.timeLimitMs);
  SigpipeGuard guard;
  int status = 0;
  const bool exchanged = Exchange(in, out, err, options.input, result, deadline);
  if (!exchanged || !WaitForExit(pid, status, deadline)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    result.timedOut = true;
    return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace px3

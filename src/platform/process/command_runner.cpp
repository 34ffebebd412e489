#include "platform/process/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/text/error_text.h"
#include "platform/process/sigpipe_guard.h"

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

// Feeds the input and drains both outputs until the program closes them or
// `cancel` becomes readable (the caller gave up: whatever still holds the
// pipes, a grandchild for instance, is not waited for).
void Exchange(Pipe& in, Pipe& out, Pipe& err, int cancel, const std::string& input,
              CommandResult& result) {
  SigpipeGuard guard;  // a program that stops reading gives EPIPE, not SIGPIPE
  std::size_t sent = 0;
  if (input.empty()) in.CloseEnd(1);
  if (in.ends[1] >= 0) ::fcntl(in.ends[1], F_SETFL, O_NONBLOCK);
  while (in.ends[1] >= 0 || out.ends[0] >= 0 || err.ends[0] >= 0) {
    std::array<pollfd, 4> fds{{{in.ends[1], POLLOUT, 0},
                               {out.ends[0], POLLIN, 0},
                               {err.ends[0], POLLIN, 0},
                               {cancel, POLLIN, 0}}};
    const int n = ::poll(fds.data(), fds.size(), -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || fds[3].revents != 0) return;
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
}

// A started program and the thread that talks with it. The thread waits for
// the program's end without reaping it, so its process id stays its own
// until the destructor reaps it: a signal sent meanwhile cannot reach
// another process.
class RunningProgram {
 public:
  RunningProgram(pid_t pid, Pipe& in, Pipe& out, Pipe& err, const std::string& input,
                 CommandResult& result, Clock* clock)
      : pid_(pid), clock_(clock) {
    worker_ = std::thread([&, this] {
      Exchange(in, out, err, cancel_.ends[0], input, result);
      siginfo_t info{};
      while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 &&
             errno == EINTR) {
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        exited_ = true;
      }
      exitedChanged_.notify_all();
      if (clock_) clock_->Notify();
    });
  }

  // Ends the program if it still runs (a stop unwinding through the wait),
  // and reaps it.
  ~RunningProgram() {
    if (!Exited()) ::kill(pid_, SIGKILL);
    Cancel();
    worker_.join();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Exited() {
    std::lock_guard<std::mutex> lock(mutex_);
    return exited_;
  }

  // Waits until the program has ended, `stop` says so or the deadline
  // passes; true when it has ended.
  bool WaitForEnd(SteadyClock::time_point deadline, const std::function<bool()>& stop) {
    if (clock_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      return clock_->WaitUntil(clock_->Now() + std::max<Clock::Ms>(left.count(), 0),
                               [&] { return Exited() || (stop && stop()); }) &&
             Exited();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    return exitedChanged_.wait_until(lock, deadline, [this] { return exited_; });
  }

  // Asks the program to end, and kills it when it has not within the grace.
  void End() {
    if (Exited()) return;
    ::kill(pid_, SIGTERM);
    if (!WaitForEnd(SteadyClock::now() + std::chrono::milliseconds(kCommandEndGraceMs), {}))
      ::kill(pid_, SIGKILL);
    Cancel();
  }

  // The program's status, once it has ended.
  int Status() {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_code != CLD_EXITED)
      return -1;
    return info.si_status;
  }

 private:
  void Cancel() {
    if (cancel_.ends[1] >= 0) {
      const char byte = 0;
      (void)!::write(cancel_.ends[1], &byte, 1);
      cancel_.CloseEnd(1);
    }
  }

  pid_t pid_;
  Clock* clock_;
  Pipe cancel_;
  std::mutex mutex_;
  std::condition_variable exitedChanged_;
  bool exited_ = false;
  std::thread worker_;
};

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options,
                         const WaitWatch& watch) {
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
  bool stopped = false;
  int status = -1;
  {
    RunningProgram program(pid, in, out, err, options.input, result, watch.clock);
    const auto stop = [&] { return stopped = stopped || watch.Stopped(); };
    if (!program.WaitForEnd(deadline, stop)) {
      program.End();
      result.stopped = stopped;
      result.timedOut = !stopped;
    }
    if (program.Exited()) status = program.Status();
  }
  if (!result.stopped && !result.timedOut) result.exitCode = status;
  return result;
}

}  // namespace px3

#pragma once
// A program started in a folder of its own, as a bench's px3 is: every line
// it prints (standard output and error, in the order they come) kept with
// the moment it arrived, and the CPU it used once it has ended. Its
// environment is this one's without any PX3_ or libpq (PG) setting, plus
// those given, so the caller's own settings never change what is measured.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace px3::bench {

class TimedProgram {
 public:
  using Time = std::chrono::steady_clock::time_point;
  struct Line {
    Time at;
    std::string text;
  };

  TimedProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir,
               const std::vector<std::string>& environment) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
      const std::string entry(*e);
      if (entry.rfind("PX3_", 0) != 0 && entry.rfind("PG", 0) != 0) env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    started_ = std::chrono::steady_clock::now();
    const int error = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr,
                                   Pointers(args).data(), Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0) {
      pid_ = -1;
      ending_ = std::string("not started: ") + std::strerror(error);
      close(ends[0]);
      return;
    }
    reader_ = std::thread([this, fd = ends[0]] { Read(fd); });
  }

  ~TimedProgram() {
    if (pid_ > 0 && !waited_) kill(pid_, SIGKILL);
    Wait();
  }
  TimedProgram(const TimedProgram&) = delete;
  TimedProgram& operator=(const TimedProgram&) = delete;

  // Waits for the program's end; its exit status, -1 when it did not start
  // or ended by a signal.
  int Wait() {
    if (pid_ <= 0) return -1;
    if (!waited_) {
      if (reader_.joinable()) reader_.join();
      int status = 0;
      rusage usage{};
      while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
      }
      ended_ = std::chrono::steady_clock::now();
      cpuMs_ = Ms(usage.ru_utime) + Ms(usage.ru_stime);
      peakMb_ = static_cast<double>(usage.ru_maxrss) / 1024.0;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      ending_ = WIFEXITED(status) ? "exit status " + std::to_string(exitCode_)
                                  : "signal " + std::to_string(WTERMSIG(status));
      waited_ = true;
    }
    return exitCode_;
  }

  // Once it has ended: what it printed, when it started and ended, its CPU.
  const std::vector<Line>& lines() const { return lines_; }
  Time started() const { return started_; }
  Time ended() const { return ended_; }
  double cpuMs() const { return cpuMs_; }
  double peakMb() const { return peakMb_; }  // its largest resident memory
  // How it ended: "exit status N", "signal N", or why it did not start.
  const std::string& ending() const { return ending_; }
  // The last lines it printed, for a message.
  std::string Tail(std::size_t count = 8) const {
    std::string text;
    for (std::size_t i = lines_.size() > count ? lines_.size() - count : 0; i < lines_.size(); ++i)
      text += lines_[i].text + "\n";
    return text;
  }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  }
  static double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  }

  void Read(int fd) {
    std::string pending;
    char buffer[4096];
    while (true) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      const Time at = std::chrono::steady_clock::now();
      pending.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        lines_.push_back({at, pending.substr(0, end)});
        pending.erase(0, end + 1);
      }
    }
    if (!pending.empty()) lines_.push_back({std::chrono::steady_clock::now(), pending});
    close(fd);
  }

  pid_t pid_ = -1;
  Time started_{};
  Time ended_{};
  std::thread reader_;
  std::vector<Line> lines_;  // written by the reader until it is joined
  bool waited_ = false;
  int exitCode_ = -1;
  double cpuMs_ = 0;
  double peakMb_ = 0;
  std::string ending_;
};

}  // namespace px3::bench

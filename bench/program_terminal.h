#pragma once
// A program run in a pseudo-terminal of 80 x 25, as a user runs px3: keys
// typed, and everything the program sends kept with the moment it arrived,
// so a benchmark can time a key to what it shows.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace px3::bench {

class ProgramTerminal {
 public:
  using Time = std::chrono::steady_clock::time_point;

  // Runs `argv` in `dir` with the environment given added to this one's.
  ProgramTerminal(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                  const std::vector<std::pair<std::string, std::string>>& environment) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = std::chrono::steady_clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (pipe(stop_) != 0) throw std::runtime_error("pipe failed");
    reader_ = std::thread([this] { Read(); });
  }

  ~ProgramTerminal() {
    kill(-pid_, SIGTERM);  // its process group: make and the px3 it runs
    int status = 0;
    waitpid(pid_, &status, 0);
    [[maybe_unused]] ssize_t n = write(stop_[1], "x", 1);
    reader_.join();
    close(master_);
    close(stop_[0]);
    close(stop_[1]);
  }
  ProgramTerminal(const ProgramTerminal&) = delete;
  ProgramTerminal& operator=(const ProgramTerminal&) = delete;

  pid_t pid() const { return pid_; }
  Time started() const { return started_; }

  // Types the bytes; returns the moment they were typed.
  Time Type(std::string_view bytes) {
    const Time at = std::chrono::steady_clock::now();
    [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    return at;
  }

  // Where the output has got to: what comes later is looked for after it.
  std::size_t Mark() {
    std::lock_guard lock(mutex_);
    return output_.size();
  }

  // Waits up to `timeoutMs` for `text` after `from`; returns the moment
  // the bytes that completed it arrived, or nothing.
  bool WaitFor(std::string_view text, std::size_t from, Time& at, int timeoutMs = 30'000) {
    std::unique_lock lock(mutex_);
    std::size_t found = std::string::npos;
    const bool seen = arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
      found = output_.find(text, from);
      return found != std::string::npos;
    });
    if (!seen) return false;
    const std::size_t end = found + text.size();
    for (const Chunk& c : chunks_)
      if (c.end >= end) {
        at = c.at;
        return true;
      }
    return false;
  }
  // The moment the first byte arrived, or nothing within `timeoutMs`.
  bool WaitForFirstByte(Time& at, int timeoutMs = 30'000) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !chunks_.empty(); }))
      return false;
    at = chunks_.front().at;
    return true;
  }
  // Waits until nothing has arrived for `quietMs`.
  void Settle(int quietMs) {
    std::unique_lock lock(mutex_);
    for (;;) {
      const std::size_t before = output_.size();
      arrived_.wait_for(lock, std::chrono::milliseconds(quietMs));
      if (output_.size() == before) return;
    }
  }

 private:
  struct Chunk {
    Time at;
    std::size_t end;  // the output's size once it arrived
  };

  void Read() {
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) return;  // hung up
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      const Time at = std::chrono::steady_clock::now();
      std::lock_guard lock(mutex_);
      output_.append(buffer, static_cast<std::size_t>(n));
      chunks_.push_back({at, output_.size()});
      arrived_.notify_all();
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int stop_[2] = {-1, -1};
  Time started_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string output_;
  std::vector<Chunk> chunks_;
  std::thread reader_;
};

}  // namespace px3::bench

#pragma once
// Runs a piece of a journal test in a child process: several processes
// writing one journal at once, a process limited in file size, or one as a
// user whom permissions bind. The child's text comes back through a pipe;
// keep the work to plain calls (test assertions would be lost with it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "unprivileged.h"

namespace px3::testing {

struct ChildOptions {
  bool unprivileged = false;       // as "nobody" when the tests run as root
  std::optional<rlim_t> fileSizeLimit = {};  // bytes; a write past it fails (EFBIG)
  // When set, the child waits until the read end `startFd` gives its end
  // of file, which is when every process holding the write end
  // `startWriteFd` has closed it: the child closes its own copy first.
  int startFd = -1;
  int startWriteFd = -1;
};

class Child {
 public:
  Child(const std::function<std::string()>& work, ChildOptions options = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      if (options.startWriteFd >= 0) ::close(options.startWriteFd);
      if (options.startFd >= 0) {
        char byte;
        while (::read(options.startFd, &byte, 1) > 0) {
        }
      }
      if (options.unprivileged && RunningAsRoot() &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 ||
           ::setuid(kNobodyUser) != 0))
        ::_exit(125);
      if (options.fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::string text;
      try {
        text = work();
      } catch (const std::exception& e) {
        text = std::string("exception: ") + e.what();
      }
      for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Child() { Wait(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // What the child wrote, once it has ended; nullopt when it did not end
  // normally or could not drop its privileges.
  std::optional<std::string> Wait() {
    if (pid_ <= 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd_);
    int status = 0;
    const bool ended = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = 0;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace px3::testing

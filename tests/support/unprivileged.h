#pragma once
// Runs a piece of a test as a user whom file permissions bind: root, as CI
// runs the tests, passes every permission check, so a test of a refused
// permission would prove nothing. The work runs in a child process, as the
// user "nobody" when the tests run as root, as the test's own user
// otherwise; its result is the child's exit code. Keep the work to plain
// calls (no test assertions: they would be lost with the child).
#include <sys/types.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace px3::testing {

inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// The child's exit code, or nullopt when the child could not become an
// unprivileged user (the test then skips, saying so).
inline std::optional<int> RunUnprivileged(const std::function<int()>& work) {
  constexpr int kCouldNotDropRoot = 125;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (RunningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobodyUser) != 0))
      ::_exit(kCouldNotDropRoot);
    ::_exit(work());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) == kCouldNotDropRoot) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace px3::testing

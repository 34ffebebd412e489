#include "platform/process/process_identity.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace px3 {
namespace {

// This process runs; one that ended is gone, even under a number given to
// another process since (its start differs); another boot's, or a text
// that is no identity, cannot be told here.
TEST(ProcessIdentity, TellsARunningProcessFromAGoneOne) {
  const std::string self = ThisProcessIdentity();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(StateOfProcess(self), ProcessState::kRunning);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string identity = ThisProcessIdentity();
    (void)!::write(ends[1], identity.data(), identity.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  char buffer[256];
  const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_GT(n, 0);
  const std::string gone(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(StateOfProcess(gone), ProcessState::kGone) << gone;

  const std::size_t space = self.find(' ');
  const std::string boot = self.substr(0, space);
  const std::string rest = self.substr(space);
  EXPECT_EQ(StateOfProcess(boot + " " + std::to_string(::getpid()) + " 1"), ProcessState::kGone);
  for (const std::string& other :
       {"00000000-0000-0000-0000-000000000000" + rest, std::string(), std::string("x"),
        boot + " 12", boot + " abc 5", boot + " -3 5", boot + " 12 "})
    EXPECT_EQ(StateOfProcess(other), ProcessState::kElsewhere) << other;
}

}  // namespace
}  // namespace px3

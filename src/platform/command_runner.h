#pragma once
// Runs a program of the system (found on PATH) with its arguments as given,
// no shell in between, feeding it `input` and collecting what it prints,
// within a time limit after which it is killed.
#include <string>
#include <vector>

namespace px3 {

struct CommandResult {
  bool started = false;   // false: the program could not be run
  bool timedOut = false;  // killed at the time limit
  int exitCode = -1;      // when it exited by itself
  std::string output;     // standard output
  std::string errors;     // standard error
  bool ok() const { return started && !timedOut && exitCode == 0; }
};

struct CommandOptions {
  std::string input;
  int timeLimitMs = 30'000;
  // Set in the program's environment (NAME=value), on top of ours.
  std::vector<std::string> environment;
};

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options);

}  // namespace px3

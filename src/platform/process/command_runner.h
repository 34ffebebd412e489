#pragma once
// Runs a program of the system (found on PATH) with its arguments as given,
// no shell in between, feeding it `input` and collecting what it prints,
// within a time limit after which it is ended.
//
// The exchange with the program runs on a thread of its own, so the caller
// waits on its clock: the screen's keys and the signals are answered in the
// meantime, and the caller may give up (Esc); the program is then asked to
// end (SIGTERM), killed if it has not within a moment, and reaped before
// RunCommand returns, well within a second.
#include <string>
#include <vector>

#include "platform/time/clock.h"

namespace px3 {

struct CommandResult {
  bool started = false;   // false: the program could not be run
  bool timedOut = false;  // ended at the time limit
  bool stopped = false;   // ended because the caller gave up
  int exitCode = -1;      // when it exited by itself
  std::string output;     // standard output
  std::string errors;     // standard error
  bool ok() const { return started && !timedOut && !stopped && exitCode == 0; }
};

struct CommandOptions {
  std::string input;
  int timeLimitMs = 30'000;
  // Set in the program's environment (NAME=value), on top of ours.
  std::vector<std::string> environment;
};

// How long an ended program is given to go by itself before it is killed.
inline constexpr Clock::Ms kCommandEndGraceMs = 300;

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options,
                         const WaitWatch& watch = {});

}  // namespace px3

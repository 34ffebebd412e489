#pragma once
// Which run of a program holds something (a journal record while its
// operation goes on): told apart from every other run on this machine,
// including the runs before a restart and a later process given the same
// number.
#include <string>
#include <string_view>

namespace px3 {

// "BOOT PID START": the system's boot id, the process id and the process's
// start time in clock ticks since the boot; empty when /proc cannot say.
std::string ThisProcessIdentity();

enum class ProcessState {
  kRunning,    // that very process still runs on this machine
  kGone,       // it ended, or the machine was restarted since
  kElsewhere,  // another machine's (or not an identity): nothing can be said here
};

ProcessState StateOfProcess(std::string_view identity);

}  // namespace px3

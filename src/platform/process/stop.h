#pragma once
// An orderly stop of the program. Thrown where the stop happens and caught in
// main, which restores the screen, releases the devices and exits with the
// code; windows close as the stack unwinds.
#include <stdexcept>
#include <string>

namespace px3 {

// Exit codes of the text toolkit.
inline constexpr int kExitGeometry = 200;     // window or region out of the screen
inline constexpr int kExitHintOrList = 210;   // hint too wide, bad marker, list position
inline constexpr int kExitMenuSearch = 211;   // list position during first-letter search
inline constexpr int kExitItemNumber = 220;   // item number outside an item list
// Input/output error inside the default file, the help file or a printout.
inline constexpr int kExitIoError = 1;
// Ctrl-C, reported as a shell reports SIGINT.
inline constexpr int kExitInterrupted = 130;

class ProgramStop : public std::runtime_error {
 public:
  ProgramStop(int exitCode, std::string what)
      : std::runtime_error(std::move(what)), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

[[noreturn]] inline void Stop(int exitCode, std::string what) {
  throw ProgramStop(exitCode, std::move(what));
}

}  // namespace px3

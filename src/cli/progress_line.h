#pragma once
// How far a transfer has come, on the message stream: a bar redrawn in
// place on a terminal, or a plain line at each quarter otherwise (a log
// file or a pipe keeps every line).
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace px3::cli {

// "[##########          ]  50 %" for 50.
std::string ProgressBarText(int percent);

class ProgressLine {
 public:
  ProgressLine(std::ostream& os, bool onTerminal, std::string_view label, std::size_t total);
  ~ProgressLine();  // ends a bar left open
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Report(std::size_t done);

 private:
  std::ostream& os_;
  bool onTerminal_;
  std::string label_;
  std::size_t total_;
  int shown_ = -1;       // the percent last shown
  bool barOpen_ = false;  // a bar is on the line, without its line end
};

}  // namespace px3::cli

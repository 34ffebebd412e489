#pragma once
// A printer as the printout sees it: whether it can take a printout now, and
// the byte stream of one printout (code page 437 text). The devices behind it
// are a printer device, the system's print spooler, or a file.
#include <memory>
#include <string>
#include <string_view>

#include "platform/time/clock.h"

namespace px3 {

// One printout on its way. A job destroyed before Finish is dropped: nothing
// (more) reaches the printer, a spooled or file job is not kept.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // False when the bytes could not be sent; problem() then says why.
  virtual bool Write(std::string_view cp437) = 0;
  // Hands the printout over (to the spooler, to the file); false on failure.
  virtual bool Finish() = 0;
  const std::string& problem() const { return problem_; }

 protected:
  std::string problem_;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // What the printer's waits (for the spooler, for a device that takes no
  // more) watch from now on: the screens' clock and Esc. A wait given up
  // ends within a second; the call that waited then fails.
  void Watch(WaitWatch watch) { watch_ = std::move(watch); }
  // Why this printer can never print as it is set up: a setting to correct
  // (French); empty when it may print. Asked before anything else.
  virtual std::string Refusal() { return {}; }
  // Ready to take a printout: switched on, not busy, accepting jobs.
  virtual bool IsReady() = 0;
  // Starts a printout; null when that is impossible, with `problem` saying why.
  virtual std::unique_ptr<PrintJob> Start(std::string& problem) = 0;

 protected:
  WaitWatch watch_;
};

// The printout as text for a spooler: UTF-8, LF line ends, form feeds kept.
std::string PrintoutAsUtf8(std::string_view cp437);

// Parallel port status bits as the kernel's printer driver reports them:
// ready when not busy, selected, with paper and no error.
bool ParallelStatusReady(int status);

}  // namespace px3

#pragma once
// The system's default printer through its print spooler: the printout is
// handed to `lp` as UTF-8 text when it is complete; the printer is ready
// when the spooler has a default destination that accepts jobs (`lpstat`).
#include <string>

#include "platform/printing/printer.h"

namespace px3 {

// What lpstat says, read with the C locale.
// "system default destination: NAME" -> NAME (a word: no blank is part of
// a destination's name); anything else -> "".
std::string DefaultDestination(std::string_view lpstatOutput);
// "NAME accepting requests since ..." -> true.
bool DestinationAccepts(std::string_view lpstatOutput, std::string_view destination);

class SpoolerPrinter : public Printer {
 public:
  bool IsReady() override;
  std::unique_ptr<PrintJob> Start(std::string& problem) override;

 private:
  std::string destination_;  // found by the last IsReady
};

}  // namespace px3

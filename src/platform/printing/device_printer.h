#pragma once
// A printer device (a parallel or USB printer's device file, or any file
// that takes raw bytes): the printout goes to it as code page 437 bytes, as
// dot-matrix printers take them.
#include <string>
#include <string_view>

#include "platform/printing/printer.h"

namespace px3 {

// A device path naming a regular file would have the printout overwrite the
// start of that file: such a setting is refused, pointing to file:PATH.
inline constexpr std::string_view kPrinterIsAFile =
    "PX3_PRINTER désigne un fichier : écrivez file:CHEMIN";

class DevicePrinter : public Printer {
 public:
  // `stallLimitMs`: how long a device may take no byte before the printout
  // is given up.
  explicit DevicePrinter(std::string path, int stallLimitMs = 30'000);

  // kPrinterIsAFile when the path names a regular file.
  std::string Refusal() override;
  // Ready when the device opens for writing without waiting and, where the
  // driver reports a parallel port status, that status says ready. A busy,
  // switched-off or missing device is not ready.
  bool IsReady() override;
  std::unique_ptr<PrintJob> Start(std::string& problem) override;

 private:
  std::string path_;
  int stallLimitMs_;
};

}  // namespace px3

#pragma once
// Where "Impression" prints, from the PX3_PRINTER setting: "lp" or nothing
// for the system's default printer, "file:PATH" for a file, anything else
// names a printer device.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/printing/printer.h"

namespace px3 {

// The printout written to a file, replaced as a whole when the printout is
// complete: an unfinished or failed printout leaves any old file as it was.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path path) : path_(std::move(path)) {}
  // Ready when the file's folder exists and can be written in.
  bool IsReady() override;
  std::unique_ptr<PrintJob> Start(std::string& problem) override;

 private:
  std::filesystem::path path_;
};

std::unique_ptr<Printer> ChoosePrinter(std::string_view setting);

}  // namespace px3

// Arbitrary bytes as the PX3_PRINTER setting (up to a NUL, where a value of
// the environment ends). Whatever they are: no crash,
// and the printer chosen is the one the setting's form names: the system's
// default printer for nothing or "lp", a file for "file:PATH" (that path,
// ready only in a folder that exists), a printer device for anything else,
// refused at once when it names a regular file. Nothing is opened for
// writing and nothing is printed.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printing/device_printer.h"
#include "platform/printing/printers.h"
#include "platform/printing/spooler_printer.h"

namespace px3::fuzz {

// What the choice of the input's printer got wrong; empty when nothing.
inline std::string PrinterSettingProblem(const std::uint8_t* data, std::size_t size) {
  std::string setting(reinterpret_cast<const char*>(data), size);
  setting.resize(setting.find('\0') == std::string::npos ? size : setting.find('\0'));
  const std::unique_ptr<Printer> printer = ChoosePrinter(setting);
  if (!printer) return "no printer";
  if (setting.empty() || setting == "lp") {
    if (!dynamic_cast<SpoolerPrinter*>(printer.get())) return "not the spooler";
    return {};
  }
  if (setting.starts_with("file:")) {
    if (!dynamic_cast<FilePrinter*>(printer.get())) return "not a file";
    const std::string path = setting.substr(5);
    struct stat info {};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const bool folderThere =
        ::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (printer->IsReady() && (!folderThere || std::filesystem::path(path).filename().empty()))
      return "a file printer ready without its folder";
    return {};
  }
  auto* device = dynamic_cast<DevicePrinter*>(printer.get());
  if (!device) return "not a device";
  struct stat info {};
  const bool regular = ::stat(setting.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if ((device->Refusal() == kPrinterIsAFile) != regular) return "a regular file not refused, or the reverse";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::PrinterSettingProblem(data, size).empty()) std::abort();
  return 0;
}

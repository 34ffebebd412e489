/*
 * Turns the printer setting into a printer, and prints to a file by gathering the printout in
 * memory. Write only appends, and Finish hands all the bytes to one atomic write, still in code
 * page 437. The target is therefore untouched until Finish, and a job dropped earlier changes
 * nothing on disk.
 */
#include "platform/printing/printers.h"

#include <unistd.h>

#include "platform/files/atomic_file.h"
#include "platform/printing/device_printer.h"
#include "platform/printing/spooler_printer.h"

namespace px3 {
namespace {

constexpr std::string_view kFilePrefix = "file:";

class FileJob : public PrintJob {
 public:
  explicit FileJob(std::filesystem::path path) : path_(std::move(path)) {}
  bool Write(std::string_view cp437) override {
    bytes_ += cp437;
    return true;
  }
  bool Finish() override {
    const FileWriteResult r = WriteFileAtomically(path_, bytes_);
    if (!r.ok()) problem_ = r.reason;
    return r.ok();
  }

 private:
  std::filesystem::path path_;
  std::string bytes_;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  // A bare name such as "out.txt" has an empty parent path, which names no directory; "." makes
  // the checks look at the current folder.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

bool FilePrinter::IsReady() {
  std::error_code error;
  const std::filesystem::path folder = FolderOf(path_);
  return !path_.filename().empty() && std::filesystem::is_directory(folder, error) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::unique_ptr<PrintJob> FilePrinter::Start(std::string& problem) {
  if (path_.filename().empty()) {
    problem = "pas de nom de fichier";
    return nullptr;
  }
  return std::make_unique<FileJob>(path_);
}

std::unique_ptr<Printer> ChoosePrinter(std::string_view setting) {
  if (setting.empty() || setting == "lp") return std::make_unique<SpoolerPrinter>();
  // substr shortens itself to a setting smaller than the prefix. A bare "file:" gives an empty
  // path, which IsReady and Start both turn down.
  if (setting.substr(0, kFilePrefix.size()) == kFilePrefix)
    return std::make_unique<FilePrinter>(std::string(setting.substr(kFilePrefix.size())));
  return std::make_unique<DevicePrinter>(std::string(setting));
}

}  // namespace px3

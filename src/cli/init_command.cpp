#include "cli/init_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/arguments.h"
#include "help/help_viewer.h"
#include "image/default_config.h"
#include "platform/error_text.h"
#include "platform/name_case.h"

namespace px3::cli {
namespace {

enum class CopyOutcome { kCopied, kAlreadyThere, kFailed };

// Creates `to` with the bytes of `from`; an existing `to` is left alone
// (O_EXCL, so a file appearing meanwhile is never overwritten either).
CopyOutcome CopyNew(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string& reason) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    reason = SystemErrorText(ENOENT);
    return CopyOutcome::kFailed;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return CopyOutcome::kAlreadyThere;
    reason = SystemErrorText(errno);
    return CopyOutcome::kFailed;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok) reason = SystemErrorText(errno);
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    if (reason.empty()) reason = SystemErrorText(errno);
    ::unlink(to.c_str());
    return CopyOutcome::kFailed;
  }
  return CopyOutcome::kCopied;
}

}  // namespace

int InitFolder(const std::filesystem::path& shippedData, const std::filesystem::path& folder,
               CommandStreams streams) {
  // Only the last folder of the path: a mistyped parent is not made.
  std::error_code error;
  const std::filesystem::path named = folder.has_filename() ? folder : folder.parent_path();
  const std::filesystem::path parent = named.has_parent_path() ? named.parent_path() : ".";
  if (!std::filesystem::exists(folder, error) && std::filesystem::is_directory(parent, error)) {
    if (std::filesystem::create_directory(folder, error))
      streams.out << "px3 init : dossier " << folder.string() << " créé\n";
    if (error) {
      streams.err << Wrapped("px3 init : impossible de créer le dossier " + folder.string() +
                                 " : " + SystemErrorText(error.value()),
                             kTextColumns, 6);
      return kUnreadable;
    }
  }
  int status = kSuccess;
  for (const std::string_view name : {kDefaultConfigName, std::string_view(kHelpFileName)}) {
    std::string reason;
    // A progdef.px3 copied from a FAT medium is the factory file already.
    const std::filesystem::path target = FindNameIgnoringCase(folder, name);
    switch (CopyNew(shippedData / name, target, reason)) {
      case CopyOutcome::kCopied:
        streams.out << "px3 init : " << target.string() << " créé\n";
        break;
      case CopyOutcome::kAlreadyThere:
        streams.out << "px3 init : " << target.string() << " existe déjà, laissé tel quel\n";
        break;
      case CopyOutcome::kFailed:
        streams.err << Wrapped("px3 init : impossible de créer " + target.string() + " : " + reason,
                               kTextColumns, 6);
        status = kUnreadable;
        break;
    }
  }
  return status;
}

}  // namespace px3::cli

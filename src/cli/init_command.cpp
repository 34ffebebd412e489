#include "cli/init_command.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/arguments.h"
#include "config/help_file.h"
#include "image/default_config.h"
#include "platform/text/error_text.h"
#include "platform/files/name_case.h"
#include "platform/files/new_file.h"
#include "platform/files/regular_file.h"

namespace px3::cli {
namespace {

// Creates `to` with the bytes of `from`; an existing `to` is left alone.
NewFileResult CopyNew(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return {NewFileResult::kFailed, SystemErrorText(ENOENT)};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return CreateNewFile(to, bytes);
}

// Why what stands under a shipped file's name cannot serve as that file
// (a link to nothing, a FIFO, a folder, a file too large); empty when it can.
std::string Unusable(const std::filesystem::path& path, std::string_view name) {
  const std::uintmax_t limit = name == kHelpFileName ? kHelpFileMaxBytes : kAnySize;
  const OpenedFile opened = OpenRegularFileForReading(path, limit);
  if (opened.ok()) return {};
  std::error_code error;
  if (opened.outcome == OpenedFile::kMissing && std::filesystem::is_symlink(path, error))
    return "lien symbolique vers un fichier absent";
  return opened.Reason();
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
    // A progdef.px3 copied from a FAT medium is the factory file already.
    const std::filesystem::path target = FindNameIgnoringCase(folder, name);
    const NewFileResult copy = CopyNew(shippedData / name, target);
    switch (copy.status) {
      case NewFileResult::kCreated:
        streams.out << "px3 init : " << target.string() << " créé\n";
        break;
      case NewFileResult::kAlreadyThere:
        // Left as it is in any case; one the start would refuse is said.
        if (const std::string why = Unusable(target, name); !why.empty()) {
          streams.err << "px3 init : " << target.string() << " présent mais inutilisable (" << why
                      << ") ; supprimez-le puis relancez px3 init\n";
          status = kUnreadable;
        } else {
          streams.out << "px3 init : " << target.string() << " existe déjà, laissé tel quel\n";
        }
        break;
      case NewFileResult::kFailed:
        streams.err << Wrapped("px3 init : impossible de créer " + target.string() + " : " +
                                   copy.reason,
                               kTextColumns, 6);
        status = kUnreadable;
        break;
    }
  }
  return status;
}

}  // namespace px3::cli

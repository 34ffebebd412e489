// px3 init [DOSSIER]: the shipped files put where the full-screen program
// starts.
#include "cli/commands/init.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/failure.h"
#include "cli/shipped_data.h"
#include "config/help_file.h"
#include "image/default_config.h"
#include "platform/text/error_text.h"
#include "platform/files/name_case.h"
#include "platform/files/new_file.h"
#include "platform/files/regular_file.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "init";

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

const CommandUsage& InitUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "[DOSSIER]",
      .minArguments = 0,
      .maxArguments = 1,
      .summary = "Copie PROGDEF.PX3 et px3aide.hlp livrés avec px3 dans DOSSIER (par "
                 "défaut le dossier courant), sans rien écraser.",
      .notes = "DOSSIER est créé s'il manque et que son dossier parent existe.",
      .exits = "0 fichiers en place, 2 fichiers livrés introuvables, copie impossible "
               "ou ligne de commande incorrecte"};
  return usage;
}

int RunInit(const Invocation& call) {
  const auto data = ShippedDataDirectory(RunningProgramPath());
  if (!data) {
    Say(call.streams.err, {.command = kName,
                           // Cut by hand: "px3" would stand alone on a line.
                           .what = "fichiers livrés introuvables (PROGDEF.PX3, px3aide.hlp) ;\n"
                                   "      réinstallez px3"});
    return kUnreadable;
  }
  const std::string folder = call.args.positional.empty() ? "." : call.args.positional[0];
  return InitFolder(*data, folder, call.streams);
}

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
      Say(streams.err, {.command = kName,
                        .what = "impossible de créer le dossier",
                        .where = folder.string(),
                        .reason = SystemErrorText(error.value())});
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
          Say(streams.err, {.command = kName,
                            .what = target.string() + " présent mais inutilisable (" + why + ")",
                            .consequence = "supprimez-le puis relancez px3 init",
                            .oneLine = true});
          status = kUnreadable;
        } else {
          streams.out << "px3 init : " << target.string() << " existe déjà, laissé tel quel\n";
        }
        break;
      case NewFileResult::kFailed:
        Say(streams.err, {.command = kName,
                          .what = "impossible de créer",
                          .where = target.string(),
                          .reason = copy.reason});
        status = kUnreadable;
        break;
    }
  }
  return status;
}

}  // namespace px3::cli

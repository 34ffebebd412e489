// px3 program FICHIER: the file checked, the set backed up, programmed and
// verified.
#include <ostream>

#include "cli/arguments.h"
#include "cli/common_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/set_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "cli/set_conversation.h"

namespace px3::cli {

// The static local is built on the first call and handed out by reference, so a caller may hold on
// to it until the program ends.
const CommandUsage& ProgramUsage() {
  static const CommandUsage usage{
      .name = "program",
      .arguments = "FICHIER",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Contrôle FICHIER, garde ce que contient le poste dans sauvegardes/ à côté "
                 "de FICHIER (ou dans PX3_BACKUP_DIR), programme le poste et le vérifie "
                 "en le relisant.",
      .options = {kNoBackupOption, kSerialOption, kWaitOption, kSilenceOption, kJournalOption,
                  kPortOption},
      .notes = "FICHIER « - » : l'entrée standard (sauvegardes/ est alors dans le dossier "
               "courant).",
      .exits = "0 programmé et vérifié, 1 contrôles non passés, 2 fichier illisible, "
               "sauvegarde impossible, PX3_SIM_FAULTS incorrect ou ligne de commande "
               "incorrecte, 3 liaison en échec ou abandonnée, 4 poste différent du "
               "fichier à la relecture, 128 + N arrêté par le signal N (130 : Ctrl-C)"};
  return usage;
}

// Takes positional[0] unchecked, relying on the minimum of one argument declared in ProgramUsage.
// It also dereferences line and transfer, so both must be set before the call.
int RunProgram(const Invocation& call) {
  return ProgramCommand(*call.line, call.args.positional[0], *call.transfer, call.streams);
}

// The file is loaded and checked before the line is used, so an unreadable or inconsistent file
// ends the command without a conversation. After that each step returns its own status as soon as
// it isn't kSuccess, and the comparison at the end gives the final one.
int ProgramCommand(SetLine& line, const std::filesystem::path& file,
                   const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;

  StagedProgress progress(options, streams,
                          {{set::Stage::kBackup, "lecture avant programmation"},
                           {set::Stage::kProgramming, "programmation"}});
  // With backupFirst off, an empty KeepCopy is passed in place of the function that saves the
  // copy.
  const set::Outcome programmed = conversation.Program(
      loaded.image,
      {.file = file.string(),
       .progress = progress.Reporter(),
       .backupFirst = options.backupFirst ? CopiesSaying("poste sauvegardé dans", options, streams)
                                          : set::KeepCopy{}});
  progress.End();
  // Tested ahead of Report because this failure has its own message: the copy could not be kept,
  // and nothing was programmed.
  if (programmed.failure == set::Failure::kCopyNotKept)
    return BackupFailed(programmed, "rien n'a été programmé", options, streams);
  status = Report(programmed, options, streams);
  if (status != kSuccess) return status;
  // A missing confirmation is not a failure here: it is said on the message stream, and reading
  // the set back then decides the exit status.
  if (programmed.endConfirmed)
    streams.err << "programmation terminée\n";
  else
    Say(streams.err, {.what = "fin de programmation non confirmée par le poste",
                      .consequence = "vérification"});
  // Hands over what the programming says the set now holds, and the backup made, along with the
  // conversation already open.
  return CompareWithSet(conversation, loaded, file, programmed.holds, programmed.backup, options,
                        streams);
}

}  // namespace px3::cli

// px3 factory [SORTIE]: the set backed up, its factory programming
// restored, and read again.
#include <ostream>

#include "cli/arguments.h"
#include "cli/common_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/set_commands.h"
#include "cli/failure.h"
#include "cli/set_conversation.h"

namespace px3::cli {

// Restores the factory programming of the set on the line, with a backup before and a reading
// after, and returns an exit status. RunFactory unpacks the invocation; FactoryCommand checks the
// output, then the line, then connects, and only after that asks the conversation to restore. Each
// of these steps returns its own status on failure, so no restoration is requested until all of
// them have passed. The reading is saved to the output last, once the outcome has been reported as
// a success.
const CommandUsage& FactoryUsage() {
  static const CommandUsage usage{
      .name = "factory",
      .arguments = "[SORTIE]",
      .minArguments = 0,
      .maxArguments = 1,
      .summary = "Garde ce que tient le poste dans sauvegardes/ (ou PX3_BACKUP_DIR), lui "
                 "fait reprendre sa programmation d'usine, puis le relit (une copie de la "
                 "lecture dans sauvegardes/, et dans SORTIE quand il est donné).",
      .options = {kNoBackupOption, kReplaceOption, kSerialOption, kWaitOption, kSilenceOption,
                  kJournalOption, kPortOption},
      .notes = "SORTIE « - » : la sortie standard. Un tube, /dev/stdout ou /dev/null est "
               "écrit directement ; un fichier ordinaire existant n'est remplacé qu'avec "
               "--remplacer, en entier une fois la lecture complète.",
      .exits = "0 programmation d'usine faite, 2 SORTIE existante ou impossible à "
               "écrire, sauvegarde impossible, PX3_SIM_FAULTS incorrect ou ligne de "
               "commande incorrecte, 3 liaison en échec ou abandonnée, 128 + N arrêté par "
               "le signal N (130 : Ctrl-C)"};
  return usage;
}

int RunFactory(const Invocation& call) {
  // The line and the transfer options are dereferenced, so both must be set before this runs. The
  // output stays a pointer because null has a meaning: no SORTIE was given.
  return FactoryCommand(*call.line, call.output, *call.transfer, call.streams);
}

int FactoryCommand(SetLine& line, OutputFile* out, const TransferOptions& options,
                   CommandStreams streams) {
  // An output that cannot be used is found here, before the set is contacted, rather than after
  // its programming has been replaced.
  if (out != nullptr) {
    const int status = CheckOutput(*out, options, streams);
    if (status != kSuccess) return status;
  }
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  // The reading before the restoration and the one after it are distinct stages, so each carries
  // its own label.
  StagedProgress progress(options, streams,
                          {{set::Stage::kBackup, "lecture avant programmation d'usine"},
                           {set::Stage::kReading, "lecture"}},
                          {{set::Stage::kFactoryRequest, "programmation d'usine en cours"}});
  // Without backupFirst both callbacks are empty: the option governs the copy of the final reading
  // as well as the backup.
  const set::Outcome restored = conversation.RestoreFactory(
      {.file = out != nullptr ? out->argument() : std::string(),
       .progress = progress.Reporter(),
       .backupFirst = options.backupFirst ? CopiesSaying("poste sauvegardé dans", options, streams)
                                          : set::KeepCopy{},
       .keepCopy = options.backupFirst ? CopiesSaying("lecture gardée dans", options, streams)
                                       : set::KeepCopy{}});
  progress.End();
  // Tested ahead of the general report because this failure has its own message, which tells the
  // user that nothing was restored.
  if (restored.failure == set::Failure::kCopyNotKept)
    return BackupFailed(restored, "rien n'a été restauré", options, streams);
  status = Report(restored, options, streams);
  if (status != kSuccess) return status;
  // By now the restoration has succeeded, so a copy that could not be kept is only mentioned and
  // leaves the status as it is.
  if (!restored.copyProblem.empty())
    Say(streams.err, {.what = "copie de la lecture impossible dans",
                      .where = options.backupFolder.string(),
                      .reason = restored.copyProblem});
  streams.err << "programmation d'usine terminée\n";
  // The status of the save becomes that of the command, so it can be a failure even though the set
  // was restored.
  return out != nullptr ? SaveImage(*out, *restored.read, options, streams) : kSuccess;
}
}  // namespace px3::cli

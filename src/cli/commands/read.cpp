// px3 read SORTIE: the set read into a configuration file.
#include <ostream>

#include "cli/arguments.h"
#include "cli/common_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/set_commands.h"
#include "cli/set_conversation.h"

namespace px3::cli {

// Built once, on the first call; later calls return the same object.
const CommandUsage& ReadUsage() {
  static const CommandUsage usage{
      .name = "read",
      .arguments = "SORTIE",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Lit le poste et enregistre sa personnalisation dans le fichier SORTIE.",
      .options = {kReplaceOption, kSerialOption, kWaitOption, kSilenceOption, kJournalOption,
                  kPortOption},
      .notes = "SORTIE « - » : la sortie standard. Un tube, /dev/stdout ou /dev/null est "
               "écrit directement ; un fichier ordinaire existant n'est remplacé qu'avec "
               "--remplacer, en entier une fois la lecture complète.",
      .exits = "0 poste lu, 2 SORTIE existante ou impossible à écrire, PX3_SIM_FAULTS "
               "incorrect ou ligne de commande incorrecte, 3 liaison en échec ou "
               "abandonnée, 128 + N arrêté par le signal N (130 : Ctrl-C)"};
  return usage;
}

// Unlike the commands that take a file to read, this one gets its argument as call.output, an
// OutputFile already made, which must not be null here.
int RunRead(const Invocation& call) {
  return ReadCommand(*call.line, *call.output, *call.transfer, call.streams);
}

// The output is checked before the set is contacted, so a SORTIE that can't be used is refused at
// once instead of after a whole transfer.
int ReadCommand(SetLine& line, OutputFile& out, const TransferOptions& options,
                CommandStreams streams) {
  int status = CheckOutput(out, options, streams);
  if (status != kSuccess) return status;
  // Comes after the check of the output: when both are wrong, the output is the one reported.
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  StagedProgress progress(options, streams, {{set::Stage::kReading, "lecture"}});
  const set::Outcome read =
      conversation.Read({.file = out.argument(), .progress = progress.Reporter()});
  // Ends the progress display before Report writes, whether the read succeeded or not.
  progress.End();
  status = Report(read, options, streams);
  if (status != kSuccess) return status;
  // read.read is dereferenced only here, once Report has returned kSuccess; keep that order.
  status = SaveImage(out, *read.read, options, streams);
  // Goes to the message stream, so that with SORTIE « - » the standard output isn't mixed with
  // this sentence. If SaveImage failed, nothing is said here and its status is returned.
  if (status == kSuccess)
    streams.err << Wrapped((out.isStandardOutput() ? "poste lu sur " : "poste lu dans ") + out.Name(),
                           kTextColumns, 6);
  return status;
}

}  // namespace px3::cli

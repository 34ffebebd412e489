// px3 verify FICHIER: the set read back and compared with a file.
#include "cli/arguments.h"
#include "cli/common_options.h"
#include "cli/commands/commands.h"
#include "cli/commands/set_commands.h"
#include "cli/config_loading.h"
#include "cli/set_conversation.h"

namespace px3::cli {

// A single object, built on the first call and shared by all callers.
const CommandUsage& VerifyUsage() {
  static const CommandUsage usage{
      .name = "verify",
      .arguments = "FICHIER",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Relit le poste et le compare à FICHIER sur les octets programmés ; dit "
                 "les champs qui diffèrent.",
      .options = {kSerialOption, kWaitOption, kSilenceOption, kJournalOption, kPortOption},
      .notes = "FICHIER « - » : l'entrée standard.",
      .exits = "0 poste identique au fichier, 2 fichier illisible, PX3_SIM_FAULTS "
               "incorrect ou ligne de commande incorrecte, 3 liaison en échec ou "
               "abandonnée, 4 poste différent du fichier, 128 + N arrêté par le signal N "
               "(130 : Ctrl-C)"};
  return usage;
}

// positional[0] exists only because VerifyUsage asks for one argument; line and transfer must not
// be null.
int RunVerify(const Invocation& call) {
  return VerifyCommand(*call.line, call.args.positional[0], *call.transfer, call.streams);
}

// The file is loaded first, so an unreadable one is reported without contacting the set.
// ChecksPass is not called, unlike in ProgramCommand: a file that fails the consistency checks can
// still be compared with the set.
int VerifyCommand(SetLine& line, const std::filesystem::path& file,
                  const TransferOptions& options, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (line.device == nullptr) return NoLine(line, streams);
  set::Conversation conversation(SetupOf(line, options));
  const int status = Connect(conversation, line, options, streams);
  if (status != kSuccess) return status;
  // Nothing was programmed before this comparison, hence kUntouched and an empty backup, where
  // ProgramCommand passes what its own transfer left behind.
  return CompareWithSet(conversation, loaded, file, set::SetHolds::kUntouched, {}, options,
                        streams);
}

}  // namespace px3::cli

// px3 print FICHIER: the printout of the "Impression" menu, on the printer
// or into an output.
#include <optional>
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/commands/file_commands.h"
#include "cli/config_loading.h"
#include "cli/failure.h"
#include "cli/serial_number.h"
#include "config/printout_text.h"
#include "platform/printing/printer.h"
#include "platform/printing/printers.h"
#include "platform/process/standard_streams.h"
#include "platform/text/cp437.h"

namespace px3::cli {
namespace {

// Lays out a configuration file as a printout and sends it to a printer or to a chosen output.
// RunPrint checks the options and opens the output, then passes a PrintTarget to PrintCommand,
// which loads the file and builds the text once for both destinations. The text is in code page
// 437 and is converted only when UTF-8 output is asked for.
constexpr std::string_view kName = "print";

// Asks for a refusal first, as it has a precise reason to give, and only then whether the printer
// is ready, where the advice is general.
int PrintToPrinter(Printer& printer, const std::string& text, CommandStreams streams) {
  if (const std::string refusal = printer.Refusal(); !refusal.empty()) {
    Say(streams.err, {.what = refusal});
    return kUnreadable;
  }
  if (!printer.IsReady()) {
    Say(streams.err,
        {.what = "imprimante non prête. PX3_PRINTER choisit l'imprimante (lp : celle du système "
                 "par défaut, que lpstat -d nomme ; un périphérique comme /dev/usb/lp0 ; "
                 "file:CHEMIN), ou -o SORTIE écrit l'impression dans un fichier."});
    return kUnreadable;
  }
  std::string problem;
  // A null job leaves its reason in problem; once a job exists, the reason comes from the job.
  // Finish counts as part of the printing, so text that was written but not completed is still an
  // error.
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  if (job && job->Write(text) && job->Finish()) return kSuccess;
  Say(streams.err, {.what = "erreur d'impression", .reason = job ? job->problem() : problem});
  return kUnreadable;
}

}  // namespace

const CommandUsage& PrintUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "FICHIER",
      .minArguments = 1,
      .maxArguments = 1,
      .summary = "Imprime FICHIER comme le menu « Impression » : sur l'imprimante de "
                 "PX3_PRINTER, ou dans SORTIE.",
      .options = {{"--serie", "", "N", "le numéro de série à 6 chiffres de l'en-tête"},
                  {"--sortie", "-o", "SORTIE",
                   "écrit l'impression dans SORTIE (- : la sortie standard) au lieu de "
                   "l'imprimante"},
                  {"--utf8", "", "", "SORTIE en UTF-8"},
                  {"--cp437", "", "", "SORTIE en page de codes 437"}},
      .notes = "FICHIER « - » : l'entrée standard. SORTIE est par défaut en UTF-8 sur un "
               "terminal, en page de codes 437 sinon. Un tube, /dev/stdout ou /dev/null "
               "est écrit directement ; un fichier ordinaire est remplacé en entier une "
               "fois l'impression complète.",
      .exits = "0 imprimé, 2 fichier illisible, imprimante non prête ou en erreur, "
               "SORTIE impossible à écrire, ou ligne de commande incorrecte"};
  return usage;
}

int RunPrint(const Invocation& call) {
  const ParsedArguments& args = call.args;
  const bool utf8 = args.Has("--utf8");
  const bool cp437 = args.Has("--cp437");
  // Refused without --sortie because the encoding choice would have no effect on a printer.
  if ((utf8 || cp437) && !args.Has("--sortie")) {
    Say(call.streams.err, {.command = kName,
                           .what = "--utf8 et --cp437 ne valent qu'avec -o SORTIE (une "
                                   "imprimante prend le codage qui lui convient)"});
    return kUnreadable;
  }
  if (utf8 && cp437) {
    Say(call.streams.err, {.command = kName, .what = "--utf8 ou --cp437, pas les deux"});
    return kUnreadable;
  }
  // Lives until the end of this function because the target below holds a plain pointer to it; an
  // empty optional means the printer.
  std::optional<OutputFile> out;
  if (const auto named = args.Value("--sortie")) {
    out.emplace(*named, call.streams.out);
    if (!OutputOpened(*out, kName, call.streams.err)) return kUnreadable;
  }
  // By default a terminal gets UTF-8 text, anything else code page 437.
  const bool toTerminal = out && out->isStandardOutput() && StandardOutputIsTerminal();
  // An explicit option wins over the terminal's default: on a terminal, --cp437 gives code page
  // 437, and in a pipe --utf8 gives UTF-8.
  const PrintTarget target{call.settings.printer, out ? &*out : nullptr,
                           utf8 || (toTerminal && !cp437)};
  return PrintCommand(args.positional[0], args.Value("--serie").value_or(""), target,
                      call.streams);
}

int PrintCommand(const std::filesystem::path& file, const std::string& serialNumber,
                 const PrintTarget& target, CommandStreams streams) {
  // Checked before the file is loaded; an empty number is allowed and means that none was given.
  if (!serialNumber.empty() && !IsSerialNumber(serialNumber)) {
    Say(streams.err, {.command = kName, .what = "--serie attend un numéro de 6 chiffres"});
    return kUnreadable;
  }
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  // Standard input has no file name for the header, so a label stands in for it, converted to the
  // printout's code page.
  const std::string name =
      file == kStandardStream ? Utf8ToCp437("(entrée standard)") : file.filename().string();
  const std::string text = PrintoutText(loaded.image, loaded.config.display, name, serialNumber);
  // A null output selects the printer, which receives the code page 437 text unconverted.
  if (target.output == nullptr) {
    const std::unique_ptr<Printer> printer = ChoosePrinter(target.printerSetting);
    return PrintToPrinter(*printer, text, streams);
  }
  if (target.output->Write(target.utf8 ? PrintoutAsUtf8(text) : text)) return kSuccess;
  Say(streams.err, {.what = "écriture impossible de",
                    .where = target.output->Name(),
                    .reason = target.output->problem()});
  return kUnreadable;
}

}  // namespace px3::cli

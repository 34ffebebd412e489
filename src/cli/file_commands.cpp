#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "checks/printout_text.h"
#include "cli/arguments.h"
#include "cli/config_loading.h"
#include "cli/config_difference.h"
#include "cli/serial_number.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "platform/cp437.h"
#include "platform/printer.h"
#include "platform/printers.h"

namespace px3::cli {
namespace {

int PrintToPrinter(Printer& printer, const std::string& text, CommandStreams streams) {
  if (const std::string refusal = printer.Refusal(); !refusal.empty()) {
    streams.err << Wrapped("px3 : " + refusal, kTextColumns, 6);
    return kUnreadable;
  }
  if (!printer.IsReady()) {
    streams.err << Wrapped(
        "px3 : imprimante non prête. PX3_PRINTER choisit l'imprimante (lp : celle du système par "
        "défaut, que lpstat -d nomme ; un périphérique comme /dev/usb/lp0 ; file:CHEMIN), ou "
        "-o SORTIE écrit l'impression dans un fichier.",
        kTextColumns, 6);
    return kUnreadable;
  }
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  if (job && job->Write(text) && job->Finish()) return kSuccess;
  streams.err << Wrapped("px3 : erreur d'impression : " + (job ? job->problem() : problem),
                         kTextColumns, 6);
  return kUnreadable;
}

}  // namespace

int CheckCommand(const std::filesystem::path& file, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  streams.out << InputName(file) << " : contrôles de cohérence passés\n";
  return kSuccess;
}

int PrintCommand(const std::filesystem::path& file, const std::string& serialNumber,
                 const PrintTarget& target, CommandStreams streams) {
  if (!serialNumber.empty() && !IsSerialNumber(serialNumber)) {
    streams.err << "px3 print : --serie attend un numéro de 6 chiffres\n";
    return kUnreadable;
  }
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  const std::string name =
      file == kStandardStream ? Utf8ToCp437("(entrée standard)") : file.filename().string();
  const std::string text = PrintoutText(loaded.image, loaded.config.display, name, serialNumber);
  if (target.output == nullptr) {
    const std::unique_ptr<Printer> printer = ChoosePrinter(target.printerSetting);
    return PrintToPrinter(*printer, text, streams);
  }
  if (target.output->Write(target.utf8 ? PrintoutAsUtf8(text) : text)) return kSuccess;
  streams.err << Wrapped("px3 : écriture impossible de " + target.output->Name() + " : " +
                             target.output->problem(),
                         kTextColumns, 6);
  return kUnreadable;
}

int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams) {
  // The files as they are: decoded, not encoded again, so that every byte
  // that differs is seen.
  EepromImage left{}, right{};
  if (!ReadConfigArgument(a, left, streams) || !ReadConfigArgument(b, right, streams))
    return kUnreadable;
  if (left == right) return kSuccess;

  streams.out << "--- " << InputName(a) << "\n+++ " << InputName(b) << "\n";
  RadioConfig configLeft, configRight;
  DecodeLoadedImage(left, configLeft);
  DecodeLoadedImage(right, configRight);
  for (const std::string& line : DifferenceLines(left, configLeft, right, configRight))
    streams.out << line << "\n";
  return kChecksFailed;
}

}  // namespace px3::cli

/*
 * Checks, prints and compares configuration files without changing them. Each command loads its
 * input first and returns kUnreadable when that fails. Check and print work on a LoadedConfig;
 * diff reads raw images, compares their bytes, and decodes them only if they differ. kChecksFailed
 * also serves as diff's answer for "different".
 */
#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "config/printout_text.h"
#include "cli/arguments.h"
#include "cli/config_loading.h"
#include "cli/config_difference.h"
#include "platform/text/printable_text.h"
#include "cli/serial_number.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"
#include "fields/unowned_bits.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "platform/text/cp437.h"
#include "platform/printing/printer.h"
#include "platform/printing/printers.h"

namespace px3::cli {
namespace {

int PrintToPrinter(Printer& printer, const std::string& text, CommandStreams streams) {
  // A refusal comes before the readiness test because it has its own reason to give, where a
  // printer that is not ready gets the general help on choosing one.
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
  // Each step runs only if the one before succeeded, and the print counts as done only once Finish
  // has succeeded.
  if (job && job->Write(text) && job->Finish()) return kSuccess;
  // With no job the reason is the one Start left in `problem`; once a job exists, it holds its
  // own.
  streams.err << Wrapped("px3 : erreur d'impression : " + (job ? job->problem() : problem),
                         kTextColumns, 6);
  return kUnreadable;
}

// Gives exactly two digits, high half first: 0xA7 gives 10 and 7, hence "A7".
std::string Hex(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// The fields whose values differ, then the bytes whose bits no field owns
// (in either file) and differ, or, when no field told the files apart, every
// byte that differs.
void WriteKeyDifferences(const LoadedConfig& a, const LoadedConfig& b, std::ostream& os) {
  // Remembers whether a field already explains the difference, which decides how strictly the
  // bytes are filtered below.
  bool fieldDiffers = false;
  for (const fields::Field& f : fields::Catalogue()) {
    const std::string left = fields::PlainText(f.get(a.config));
    const std::string right = fields::PlainText(f.get(b.config));
    if (left == right) continue;
    fieldDiffers = true;
    os << "- " << f.key << " = " << left << "\n+ " << f.key << " = " << right << "\n";
  }
  const EepromImage ma = fields::UnownedMask(a.config);
  const EepromImage mb = fields::UnownedMask(b.config);
  for (std::size_t i = 0; i < kImageSize; ++i) {
    // Has a 1 for each bit that differs: 0x12 against 0x16 gives 0x04.
    const auto differs = static_cast<std::uint8_t>(a.image[i] ^ b.image[i]);
    // Once a field has differed, a byte is shown only if a differing bit is unowned in either
    // file. With 0x04 differing and masks of 0x00 the byte is skipped; with 0x04 in one mask it is
    // shown. If no field differed, the masks are ignored.
    if (differs == 0 || (fieldDiffers && (differs & (ma[i] | mb[i])) == 0)) continue;
    const std::string key = std::string(fields::kUnownedSection) + "." + fields::UnownedKey(i);
    os << "- " << key << " = 0x" << Hex(a.image[i]) << "\n+ " << key << " = 0x"
       << Hex(b.image[i]) << "\n";
  }
}

}  // namespace

int CheckCommand(const std::filesystem::path& file, CommandStreams streams) {
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  // ChecksPass receives the message stream, so this command adds only the line for success.
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  streams.out << InputName(file) << " : contrôles de cohérence passés\n";
  return kSuccess;
}

int PrintCommand(const std::filesystem::path& file, const std::string& serialNumber,
                 const PrintTarget& target, CommandStreams streams) {
  // An empty serial number is allowed and means none was given; a malformed one is refused before
  // the file is read.
  if (!serialNumber.empty() && !IsSerialNumber(serialNumber)) {
    streams.err << "px3 print : --serie attend un numéro de 6 chiffres\n";
    return kUnreadable;
  }
  LoadedConfig loaded;
  if (!LoadConfig(file, loaded, streams)) return kUnreadable;
  // The printout is CP437 text, so the accented name for standard input is converted to match.
  const std::string name =
      file == kStandardStream ? Utf8ToCp437("(entrée standard)") : file.filename().string();
  const std::string text = PrintoutText(loaded.image, loaded.config.display, name, serialNumber);
  if (target.output == nullptr) {
    const std::unique_ptr<Printer> printer = ChoosePrinter(target.printerSetting);
    return PrintToPrinter(*printer, text, streams);
  }
  // The text is converted only for a UTF-8 target; otherwise the CP437 bytes go out as they are.
  if (target.output->Write(target.utf8 ? PrintoutAsUtf8(text) : text)) return kSuccess;
  streams.err << Wrapped("px3 : écriture impossible de " + target.output->Name() + " : " +
                             target.output->problem(),
                         kTextColumns, 6);
  return kUnreadable;
}

int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams, DiffOptions options) {
  // The files as they are: decoded, not encoded again, so that every byte
  // that differs is seen.
  EepromImage left{}, right{};
  if (!ReadConfigArgument(a, left, streams) || !ReadConfigArgument(b, right, streams))
    return kUnreadable;
  // Identical images print nothing, not even the two header lines.
  if (left == right) return kSuccess;

  streams.out << "--- " << InputName(a) << "\n+++ " << InputName(b) << "\n";
  LoadedConfig loadedLeft, loadedRight;
  loadedLeft.image = left;
  loadedRight.image = right;
  // The images stay beside their decoded fields because both forms of the comparison use the two.
  DecodeLoadedImage(left, loadedLeft.config);
  DecodeLoadedImage(right, loadedRight.config);
  if (options.byKeys) {
    WriteKeyDifferences(loadedLeft, loadedRight, streams.out);
    return kChecksFailed;
  }
  for (const std::string& line :
       DifferenceLines(left, loadedLeft.config, right, loadedRight.config))
    streams.out << line << "\n";
  return kChecksFailed;
}

}  // namespace px3::cli

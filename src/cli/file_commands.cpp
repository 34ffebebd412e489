#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "checks/printout_text.h"
#include "cli/config_difference.h"
#include "cli/config_loading.h"
#include "cli/printable_text.h"
#include "cli/serial_number.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"
#include "fields/unowned_bits.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "platform/atomic_file.h"
#include "platform/printer.h"
#include "platform/printers.h"

namespace px3::cli {
namespace {

int PrintToPrinter(Printer& printer, const std::string& text, CommandStreams streams) {
  if (const std::string refusal = printer.Refusal(); !refusal.empty()) {
    streams.err << "px3 : " << refusal << "\n";
    return kUnreadable;
  }
  if (!printer.IsReady()) {
    streams.err << "px3 : imprimante non prête\n";
    return kUnreadable;
  }
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  if (job && job->Write(text) && job->Finish()) return kSuccess;
  streams.err << "px3 : erreur d'impression : " << (job ? job->problem() : problem) << "\n";
  return kUnreadable;
}

std::string Hex(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// The fields whose values differ, then the bytes whose bits no field owns
// (in either file) and differ, or, when no field told the files apart, every
// byte that differs.
void WriteKeyDifferences(const LoadedConfig& a, const LoadedConfig& b, std::ostream& os) {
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
    const auto differs = static_cast<std::uint8_t>(a.image[i] ^ b.image[i]);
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
  if (!ChecksPass(loaded, streams)) return kChecksFailed;
  streams.out << PrintableText(file.string()) << " : contrôles de cohérence passés\n";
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
  const std::string text = PrintoutText(loaded.image, loaded.config.display,
                                        file.filename().string(), serialNumber);
  if (!target.output) {
    const std::unique_ptr<Printer> printer = ChoosePrinter(target.printerSetting);
    return PrintToPrinter(*printer, text, streams);
  }
  if (*target.output == "-") {
    streams.out << (target.outputIsTerminal ? PrintoutAsUtf8(text) : text) << std::flush;
    return streams.out ? kSuccess : kUnreadable;
  }
  const FileWriteResult written = WriteFileAtomically(*target.output, text);
  if (written.ok()) return kSuccess;
  streams.err << "px3 : écriture impossible de " << *target.output << " : " << written.reason
              << "\n";
  return kUnreadable;
}

int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams, DiffOptions options) {
  // The files as they are: decoded, not encoded again, so that every byte
  // that differs is seen.
  LoadedConfig left, right;
  for (auto [path, loaded] : {std::pair{&a, &left}, std::pair{&b, &right}}) {
    const ConfigReadResult read = ReadConfigFile(*path, loaded->image);
    if (!read.ok()) {
      streams.err << "px3 : fichier illisible " << path->string() << " : " << read.Describe()
                  << "\n";
      return kUnreadable;
    }
    DecodeImage(loaded->image, loaded->config);
  }
  if (left.image == right.image) return kSuccess;

  streams.out << "--- " << PrintableText(a.string()) << "\n+++ " << PrintableText(b.string())
              << "\n";
  if (options.byKeys) {
    WriteKeyDifferences(left, right, streams.out);
    return kChecksFailed;
  }
  for (const std::string& line : DifferenceLines(left.image, left.config, right.image, right.config))
    streams.out << line << "\n";
  return kChecksFailed;
}

}  // namespace px3::cli

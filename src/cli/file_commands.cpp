#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "checks/printers.h"
#include "checks/printout_text.h"
#include "cli/config_loading.h"
#include "cli/config_text.h"
#include "cli/printable_text.h"
#include "image/atomic_file.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "platform/printer.h"

namespace px3::cli {
namespace {

bool IsSerialNumber(std::string_view text) {
  return text.size() == kSerialNumberLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

std::string IndexText(std::size_t i) {
  return "0x" + Hex(static_cast<std::uint8_t>(i >> 8)) + Hex(static_cast<std::uint8_t>(i));
}

// Lines of section `a` and `b` that differ, position by position.
bool WriteSectionDifferences(const ConfigSection& a, const ConfigSection& b, std::ostream& os) {
  bool any = false;
  const std::size_t n = std::max(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string* left = i < a.lines.size() ? &a.lines[i] : nullptr;
    const std::string* right = i < b.lines.size() ? &b.lines[i] : nullptr;
    if (left && right && *left == *right) continue;
    if (!any) os << a.title << "\n";
    any = true;
    if (left) os << "  - " << *left << "\n";
    if (right) os << "  + " << *right << "\n";
  }
  return any;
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
                CommandStreams streams) {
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

  streams.out << "--- " << PrintableText(a.string()) << "\n+++ " << PrintableText(b.string()) << "\n";
  const std::vector<ConfigSection> sa = ConfigurationText(left.config);
  const std::vector<ConfigSection> sb = ConfigurationText(right.config);
  bool fieldDiffers = false;
  for (std::size_t i = 0; i < sa.size() && i < sb.size(); ++i)
    fieldDiffers = WriteSectionDifferences(sa[i], sb[i], streams.out) || fieldDiffers;

  // Bytes that no screen shows: outside the programmed ranges, and, when no
  // field told them apart, those inside too.
  bool header = false;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (left.image[i] == right.image[i]) continue;
    const bool programmed = IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i));
    if (programmed && fieldDiffers) continue;
    if (!header) streams.out << "Octets sans champ affiché\n";
    header = true;
    streams.out << "  " << IndexText(i) << " : " << Hex(left.image[i]) << " -> "
                << Hex(right.image[i]) << "\n";
  }
  return kChecksFailed;
}

}  // namespace px3::cli

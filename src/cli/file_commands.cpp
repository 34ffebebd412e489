#include "cli/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <tuple>

#include "checks/printout_text.h"
#include "cli/arguments.h"
#include "cli/config_loading.h"
#include "cli/config_text.h"
#include "cli/serial_number.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"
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

bool SameText(const std::vector<ConfigSection>& a, const std::vector<ConfigSection>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].title != b[i].title || a[i].lines != b[i].lines) return false;
  return true;
}

// What the screens show of an image.
std::vector<ConfigSection> TextOf(const EepromImage& image) {
  RadioConfig config;
  DecodeLoadedImage(image, config);
  return ConfigurationText(config);
}

// Whether the screens show the change of `bits` at byte `index`, from `a`
// towards `b` or back from `b`: a byte that only shows in the company of
// another (a channel's data, once the channel is present) counts as shown.
bool ChangeShows(const EepromImage& a, const std::vector<ConfigSection>& textA,
                 const EepromImage& b, const std::vector<ConfigSection>& textB, std::size_t index,
                 std::uint8_t bits) {
  for (auto [from, fromText, to] : {std::tuple{&a, &textA, &b}, std::tuple{&b, &textB, &a}}) {
    EepromImage changed = *from;
    changed[index] = static_cast<std::uint8_t>((changed[index] & ~bits) | ((*to)[index] & bits));
    if (!SameText(TextOf(changed), *fromText)) return true;
  }
  return false;
}

// A programmed byte is explained when every bit of it that differs shows
// on the screens.
bool ByteExplained(const EepromImage& a, const std::vector<ConfigSection>& textA,
                   const EepromImage& b, const std::vector<ConfigSection>& textB,
                   std::size_t index) {
  const auto differing = static_cast<std::uint8_t>(a[index] ^ b[index]);
  if (!ChangeShows(a, textA, b, textB, index, differing)) return false;
  if ((differing & (differing - 1)) == 0) return true;  // a single bit, shown
  for (int bit = 0; bit < 8; ++bit) {
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    if ((differing & mask) && !ChangeShows(a, textA, b, textB, index, mask)) return false;
  }
  return true;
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
  const std::vector<ConfigSection> textLeft = TextOf(left);
  const std::vector<ConfigSection> textRight = TextOf(right);
  for (std::size_t i = 0; i < textLeft.size() && i < textRight.size(); ++i)
    WriteSectionDifferences(textLeft[i], textRight[i], streams.out);

  // Bytes that differ with nothing on the screens to say so: outside the
  // programmed ranges, and inside them those that no field shows, even
  // when other fields differ.
  bool header = false;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (left[i] == right[i]) continue;
    const bool programmed = IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i));
    if (programmed && ByteExplained(left, textLeft, right, textRight, i)) continue;
    if (!header) streams.out << "Octets différents qu'aucun champ affiché n'explique\n";
    header = true;
    streams.out << "  " << IndexText(i) << " : " << Hex(left[i]) << " -> " << Hex(right[i])
                << "\n";
  }
  return kChecksFailed;
}

}  // namespace px3::cli

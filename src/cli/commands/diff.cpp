// px3 diff A B: what tells two configuration files apart.
#include "cli/commands/file_commands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/arguments.h"
#include "cli/commands/commands.h"
#include "cli/failure.h"
#include "cli/config_loading.h"
#include "cli/config_difference.h"
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"
#include "fields/unowned_bits.h"
#include "config/configuration.h"

namespace px3::cli {
namespace {

constexpr std::string_view kName = "diff";

std::string Hex(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// The fields whose values differ, then the bytes whose bits no field owns
// (in either file) and differ, or, when no field told the files apart, every
// byte that differs, under the key of a field that owns its bits.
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
    // Bits a field owns, though no field's value tells them apart (the
    // display's start cells of overlapping symbols), go by that field's key.
    const auto owned = static_cast<std::uint8_t>(differs & ~(ma[i] | mb[i]));
    const std::vector<const fields::Field*> owners = fields::FieldsReaching(i, owned);
    const std::string key =
        owned != 0 && !owners.empty()
            ? owners.front()->key + " (octet " + fields::UnownedKey(i) + ")"
            : std::string(fields::kUnownedSection) + "." + fields::UnownedKey(i);
    os << "- " << key << " = 0x" << Hex(a.image[i]) << "\n+ " << key << " = 0x"
       << Hex(b.image[i]) << "\n";
  }
}

}  // namespace

const CommandUsage& DiffUsage() {
  static const CommandUsage usage{
      .name = kName,
      .arguments = "A B",
      .minArguments = 2,
      .maxArguments = 2,
      .summary = "Les différences entre deux fichiers, champ par champ avec les textes "
                 "des écrans, puis les octets différents qu'aucun champ n'explique.",
      .options = {{"--cles", "", "", "par clé et valeur, comme get les écrit"}},
      .notes = "A ou B « - » : l'entrée standard.",
      .exits = "0 fichiers identiques, 1 fichiers différents, 2 fichier illisible ou "
               "ligne de commande incorrecte"};
  return usage;
}

int RunDiff(const Invocation& call) {
  const std::vector<std::string>& files = call.args.positional;
  if (files[0] == "-" && files[1] == "-") {
    Say(call.streams.err,
        {.command = kName, .what = "l'entrée standard (-) ne peut être lue qu'une fois"});
    return kUnreadable;
  }
  return DiffCommand(files[0], files[1], call.streams, {.byKeys = call.args.Has("--cles")});
}

int DiffCommand(const std::filesystem::path& a, const std::filesystem::path& b,
                CommandStreams streams, DiffOptions options) {
  // The files as they are: decoded, not encoded again, so that every byte
  // that differs is seen.
  EepromImage left{}, right{};
  if (!ReadConfigArgument(a, left, streams) || !ReadConfigArgument(b, right, streams))
    return kUnreadable;
  if (left == right) return kSuccess;

  streams.out << "--- " << InputName(a) << "\n+++ " << InputName(b) << "\n";
  const LoadedConfig loadedLeft{left, Configuration(left).config()};
  const LoadedConfig loadedRight{right, Configuration(right).config()};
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

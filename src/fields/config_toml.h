#pragma once
// A configuration as TOML text, and back. The text holds every field of the
// catalogue in the order of the menu tree, each under a comment with its
// label and the values the screens accept, then the section "sans_champ"
// with the bytes whose bits no field owns, where they differ from the
// factory configuration. Importing starts from the factory configuration,
// sets every key given, in the catalogue's order (a key left out keeps the
// factory value), then takes the bits of that section that no field owns;
// each value must be stored as given, or the text is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/eeprom_image.h"

namespace px3::fields {

inline constexpr std::string_view kUnownedSection = "sans_champ";

// Where a text comes from, said in its first comment: the px3 that wrote it
// and the SHA-256 of the factory configuration it is relative to (empty:
// not said).
struct ExportOrigin {
  std::string version;
  std::string factorySha256;
};

// The text of a configuration file's image, as loading it then saving it
// would give it: import(export(f)) is that saved image.
std::string ExportText(const EepromImage& file, const EepromImage& factory,
                       const ExportOrigin& origin = {});

struct ImportProblem {
  int line = 0;    // from 1; 0 when the text has no place for it
  int column = 0;
  std::string key;
  std::string reason;  // French
  // "ligne 12, clé canal.03.emission : hors de la bande ..."
  std::string Describe() const;
};

struct ImportResult {
  std::optional<EepromImage> image;  // nothing when the text is refused
  ImportProblem problem;             // the first problem
  std::vector<ImportProblem> problems;  // every one, with ImportOptions::allProblems
  // The factory configuration's SHA-256 the text says it is relative to.
  std::string factorySha256;
};

struct ImportOptions {
  // Names every problem of the text, in the order of its lines, instead of
  // the first.
  bool allProblems = false;
};

ImportResult ImportText(std::string_view text, const EepromImage& factory,
                        const ImportOptions& options = {});

// The key of a byte of the last section: "0x01E".
std::string UnownedKey(std::size_t index);

}  // namespace px3::fields

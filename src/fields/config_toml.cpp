#include "fields/config_toml.h"

#include <array>
#include <cstdio>
#include <map>

#include <toml++/toml.h>

#include "config/configuration.h"
#include "fields/field_catalogue.h"
#include "fields/toml_values.h"
#include "fields/unowned_bits.h"

namespace px3::fields {
namespace {

std::string Hex2(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
  return text;
}

void WriteUnownedSection(const EepromImage& saved, const EepromImage& mask,
                         const EepromImage& factory, std::string& out) {
  out += "\n[" + std::string(kUnownedSection) + "]\n"
         "# Octets dont des bits n'appartiennent à aucun champ, là où ces bits diffèrent de la\n"
         "# configuration d'usine : index de l'octet = sa valeur (seuls ces bits comptent).\n";
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (((saved[i] ^ factory[i]) & mask[i]) == 0) continue;
    if (mask[i] != 0xFF) out += "# bits sans champ : " + Hex2(mask[i]) + "\n";
    out += UnownedKey(i) + " = " + Hex2(saved[i]) + "\n";
  }
}

// What toml++ says of a text it refuses, in French.
std::string ParseReason(std::string_view description, std::string& key) {
  const std::size_t redefine = description.find("cannot redefine");
  if (redefine != std::string_view::npos) {
    const std::size_t open = description.find('\'', redefine);
    const std::size_t close = description.find('\'', open + 1);
    if (open != std::string_view::npos && close != std::string_view::npos)
      key = std::string(description.substr(open + 1, close - open - 1));
    return "clé définie deux fois";
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kReasons = {{
      {"expected value", "valeur attendue après « = »"},
      {"end-of-file", "texte interrompu (crochet ou guillemet non fermé ?)"},
      {"leading zero", "zéro en tête d'un nombre (écrire la valeur entre guillemets)"},
      {"control character", "caractère de contrôle dans une chaîne"},
      {"expected a comment or whitespace", "une seule clé par ligne"},
      {"expected bare key", "nom de clé attendu"},
      {"utf-8", "texte qui n'est pas en UTF-8"},
  }};
  for (const auto& [english, french] : kReasons)
    if (description.find(english) != std::string_view::npos) return std::string(french);
  return "syntaxe TOML incorrecte";
}

struct GivenValue {
  FieldValue value;
  int line;
  int column;
};

struct Reading {
  std::map<std::string, GivenValue, std::less<>> values;
  std::map<std::size_t, std::uint8_t> unowned;
  std::optional<ImportProblem> problem;

  void Refuse(const toml::node& node, std::string key, std::string reason) {
    if (problem) return;
    problem = ImportProblem{static_cast<int>(node.source().begin.line),
                            static_cast<int>(node.source().begin.column), std::move(key),
                            std::move(reason)};
  }
};

bool IsRawTable(const toml::table& t) { return t.size() == 1 && t.contains("brut"); }

void ReadUnowned(const toml::table& section, Reading& reading) {
  for (const auto& [k, node] : section) {
    const std::string key(k.str());
    const std::string full = std::string(kUnownedSection) + "." + key;
    std::size_t index = kImageSize;
    if (key.size() == 5 && key.rfind("0x", 0) == 0) {
      unsigned parsed = 0;
      if (std::sscanf(key.c_str() + 2, "%3x", &parsed) == 1 && UnownedKey(parsed) == key)
        index = parsed;
    }
    if (index >= kImageSize) {
      reading.Refuse(node, full, "index d'octet de 0x000 à 0x1FD attendu");
      return;
    }
    const auto* value = node.as_integer();
    if (value == nullptr || value->get() < 0 || value->get() > 255) {
      reading.Refuse(node, full, "octet de 0 à 255 attendu");
      return;
    }
    reading.unowned[index] = static_cast<std::uint8_t>(value->get());
  }
}

void ReadTable(const toml::table& table, const std::string& path, Reading& reading) {
  for (const auto& [k, node] : table) {
    const std::string key = path.empty() ? std::string(k.str()) : path + "." + std::string(k.str());
    const toml::table* inner = node.as_table();
    if (path.empty() && key == kUnownedSection) {
      if (inner == nullptr)
        reading.Refuse(node, key, "section attendue");
      else
        ReadUnowned(*inner, reading);
      continue;
    }
    if (inner != nullptr && !IsRawTable(*inner)) {
      if (FieldsUnder(key).empty()) reading.Refuse(node, key, "section inconnue");
      ReadTable(*inner, key, reading);
      continue;
    }
    if (FindField(key) == nullptr) {
      reading.Refuse(node, key, "clé inconnue");
      continue;
    }
    NodeReading value = ValueOfNode(node);
    if (auto* problem = std::get_if<std::string>(&value)) {
      reading.Refuse(node, key, *problem);
      continue;
    }
    reading.values.emplace(key, GivenValue{std::get<FieldValue>(std::move(value)),
                                           static_cast<int>(node.source().begin.line),
                                           static_cast<int>(node.source().begin.column)});
  }
}

}  // namespace

std::string UnownedKey(std::size_t index) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%03zX", index);
  return text;
}

std::string ImportProblem::Describe() const {
  std::string text;
  if (line > 0) text = "ligne " + std::to_string(line);
  if (!key.empty()) text += (text.empty() ? "clé " : ", clé ") + key;
  return text + (text.empty() ? "" : " : ") + reason;
}

std::string ExportText(const EepromImage& file, const EepromImage& factory) {
  Configuration loaded(file);
  const RadioConfig& config = loaded.config();
  const EepromImage& saved = loaded.Image();

  std::string out =
      "# Configuration de poste px3. Chaque clé suit son libellé et les valeurs admises ;\n"
      "# { brut = ... } : une valeur que les écrans ne donnent pas, reprise telle quelle.\n";
  std::string section = "\n";
  for (const Field& f : Catalogue()) {
    if (f.section != section) {
      section = f.section;
      out += "\n[" + section + "]\n";
    }
    out += "# " + f.label + " : " + f.accepted + "\n";
    out += f.name + " = " + TomlText(f.get(config)) + "\n";
  }
  WriteUnownedSection(saved, UnownedMask(config), factory, out);
  return out;
}

ImportResult ImportText(std::string_view text, const EepromImage& factory) {
  Reading reading;
  try {
    const toml::table table = toml::parse(text);
    ReadTable(table, "", reading);
  } catch (const toml::parse_error& e) {
    ImportProblem problem;
    problem.line = static_cast<int>(e.source().begin.line);
    problem.column = static_cast<int>(e.source().begin.column);
    problem.reason = ParseReason(e.description(), problem.key);
    return {std::nullopt, problem};
  }
  if (reading.problem) return {std::nullopt, *reading.problem};

  EepromImage image = factory;
  for (const auto& [index, byte] : reading.unowned) image[index] = byte;
  Configuration imported(image);
  for (const Field& f : Catalogue()) {
    const auto given = reading.values.find(f.key);
    if (given == reading.values.end()) continue;
    const std::string problem = f.set(imported.config(), given->second.value);
    if (!problem.empty())
      return {std::nullopt, ImportProblem{given->second.line, given->second.column, f.key, problem}};
  }
  return {imported.Image(), {}};
}

}  // namespace px3::fields

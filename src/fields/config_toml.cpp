/*
 * Turns a configuration image into commented TOML text and reads such text back into an image.
 * Export loads the image, writes the catalogue's fields under their sections, then appends the
 * bytes whose unowned bits differ from the factory. Import parses the text, walks its tables into
 * a Reading of values, unowned bytes and problems, applies the values over the factory image, then
 * checks the unowned bytes against the result. What the stages refuse ends in one list sorted by
 * line, and an image is returned only when that list is empty.
 */
#include "fields/config_toml.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "config/configuration.h"
#include "fields/field_catalogue.h"
#include "fields/given_values.h"
#include "fields/toml_text.h"
#include "fields/toml_values.h"
#include "fields/unowned_bits.h"
#include "platform/text/printable_text.h"

namespace px3::fields {
namespace {

constexpr std::string_view kFactoryHashLabel = "SHA-256 de la configuration d'usine : ";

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
    // XOR marks the bits that differ, and the mask keeps those no field owns. With saved 0x13,
    // factory 0x11 and mask 0x02 the result is 0x02 and the byte is written; with mask 0x01 it is
    // 0 and the byte is skipped.
    if (((saved[i] ^ factory[i]) & mask[i]) == 0) continue;
    // The next line writes the whole byte, owned bits included, so a partial mask is spelled out
    // for the reader.
    if (mask[i] != 0xFF) out += "# bits sans champ : " + Hex2(mask[i]) + "\n";
    out += UnownedKey(i) + " = " + Hex2(saved[i]) + "\n";
  }
}

// The first comment's factory hash, when the text says one.
std::string FactoryHashOf(std::string_view text) {
  // Looks at no more than five leading lines and stops at the first that does not begin with '#'.
  // A label followed by something other than a hash does not end the search.
  for (int n = 0; n < 5 && !text.empty() && text.front() == '#'; ++n) {
    const std::string_view line = text.substr(0, text.find('\n'));
    if (const std::size_t at = line.find(kFactoryHashLabel); at != std::string_view::npos) {
      // A shorter rest of line gives fewer than 64 characters and fails the size check; upper-case
      // digits are refused too.
      std::string_view hash = line.substr(at + kFactoryHashLabel.size(), 64);
      if (hash.size() == 64 && hash.find_first_not_of("0123456789abcdef") == std::string_view::npos)
        return std::string(hash);
    }
    // The last line has no line break after it, so removing its size plus one would go past the
    // end of the text.
    if (line.size() == text.size()) break;
    text.remove_prefix(line.size() + 1);
  }
  return {};
}

struct GivenAt {
  FieldValue value;
  int line;
  int column;
};

struct UnownedAt {
  std::uint8_t byte;
  int line;
};

// What the walk of the tables gathers. A refused key becomes a problem and the walk goes on, so
// one pass can report several.
struct Reading {
  std::map<std::string, GivenAt, std::less<>> values;
  std::map<std::size_t, UnownedAt> unowned;
  std::vector<ImportProblem> problems;

  void Refuse(const toml::node& node, std::string key, std::string reason) {
    problems.push_back({static_cast<int>(node.source().begin.line),
                        static_cast<int>(node.source().begin.column), PrintableField(key),
                        std::move(reason)});
  }
};

// Such a table is a value, not a section: ReadTable hands it to ValueOfNode instead of descending
// into it.
bool IsRawTable(const toml::table& t) { return t.size() == 1 && t.contains("brut"); }

void ReadUnowned(const toml::table& section, Reading& reading) {
  for (const auto& [k, node] : section) {
    const std::string key(k.str());
    const std::string full = std::string(kUnownedSection) + "." + key;
    // kImageSize stands for "no valid index" until the key has passed the checks below.
    std::size_t index = kImageSize;
    if (key.size() == 5 && key.rfind("0x", 0) == 0) {
      unsigned parsed = 0;
      // Writing the parsed index back and comparing leaves one spelling per byte: "0x01E" passes,
      // while "0x01e" also parses to 30 but is refused. It also catches keys of which sscanf read
      // only the first digits.
      if (std::sscanf(key.c_str() + 2, "%3x", &parsed) == 1 && UnownedKey(parsed) == key)
        index = parsed;
    }
    if (index >= kImageSize) {
      reading.Refuse(node, full, "index d'octet de 0x000 à 0x1FD attendu");
      continue;
    }
    const auto* value = node.as_integer();
    // The range is checked on the full integer, before the cast below narrows it to a byte.
    if (value == nullptr || value->get() < 0 || value->get() > 255) {
      reading.Refuse(node, full, "octet de 0 à 255 attendu");
      continue;
    }
    reading.unowned[index] = {static_cast<std::uint8_t>(value->get()),
                              static_cast<int>(node.source().begin.line)};
  }
}

// The keys of a table, walked as deep as the text nests them (which the
// reading of the text bounds), but never below a section no field is in.
void ReadTable(const toml::table& table, const std::string& path, Reading& reading) {
  for (const auto& [k, node] : table) {
    const std::string key = path.empty() ? std::string(k.str()) : path + "." + std::string(k.str());
    const toml::table* inner = node.as_table();
    // The section is recognised at the top level only, and before the catalogue lookups, which
    // would not know its keys.
    if (path.empty() && key == kUnownedSection) {
      if (inner == nullptr)
        reading.Refuse(node, key, "section attendue");
      else
        ReadUnowned(*inner, reading);
      continue;
    }
    if (inner != nullptr && !IsRawTable(*inner)) {
      // An unknown section is reported once, at its own place, and not again for the keys inside
      // it.
      if (FieldsUnder(key).empty())
        reading.Refuse(node, key, "section inconnue");
      else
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
    // The same key again, written another way ("canal.03".present).
    const auto [at, fresh] = reading.values.emplace(
        key, GivenAt{std::get<FieldValue>(std::move(value)), static_cast<int>(node.source().begin.line),
                     static_cast<int>(node.source().begin.column)});
    if (!fresh) {
      // Said where the text gives it the second time.
      const int line = static_cast<int>(node.source().begin.line);
      reading.problems.push_back({std::max(line, at->second.line), 0, PrintableField(key),
                                  "clé définie deux fois (déjà ligne " +
                                      std::to_string(std::min(line, at->second.line)) + ")"});
    }
  }
}

std::vector<GivenValue> GivenOf(const Reading& reading) {
  std::vector<GivenValue> given;
  for (const auto& [key, at] : reading.values) given.push_back({key, at.value, at.line, at.column});
  return given;
}

std::string KeysText(const std::vector<const Field*>& fields) {
  std::string text;
  // Names three keys at most; a fourth or later one shows only as ", ...".
  for (std::size_t i = 0; i < fields.size() && i < 3; ++i) text += (i == 0 ? "" : ", ") + fields[i]->key;
  return text + (fields.size() > 3 ? ", ..." : "");
}

// The bits of the section's bytes: only those no field owns are taken. A
// byte whose bits all belong to fields, or whose owned bits differ from
// fields the text does not give, is refused by the fields' names.
void CheckUnowned(const Reading& reading, const EepromImage& image, const EepromImage& mask,
                  std::vector<ImportProblem>& problems) {
  for (const auto& [index, given] : reading.unowned) {
    const std::string key = std::string(kUnownedSection) + "." + UnownedKey(index);
    // The bits where the given byte departs from the image built with the fields. Given 0x1E,
    // image 0x0E and mask 0x0F make 0x10: the unowned bits agree and one owned bit differs.
    const auto differs = static_cast<std::uint8_t>(given.byte ^ image[index]);
    if (mask[index] == 0) {
      problems.push_back({given.line, 0, key,
                          "aucun bit de cet octet n'est sans champ : il est à " +
                              KeysText(FieldsReaching(index, 0xFF)) + " ; donnez la valeur par sa clé"});
      continue;
    }
    // ImportText has already put the section's unowned bits into the image, so a difference left
    // here comes from what the values did afterwards, to the bits or to the mask.
    if ((differs & mask[index]) != 0) {
      problems.push_back({given.line, 0, key, "ces bits sans champ suivent d'autres valeurs du texte"});
      continue;
    }
    std::vector<const Field*> missing;
    // An owned bit that differs is accepted when its fields are given in the text, since their
    // values win over this byte. When no owned bit differs, the list of owners is empty.
    for (const Field* owner : FieldsReaching(index, static_cast<std::uint8_t>(differs & ~mask[index])))
      if (reading.values.find(owner->key) == reading.values.end()) missing.push_back(owner);
    if (!missing.empty())
      problems.push_back({given.line, 0, key,
                          "bits " + Hex2(differs & ~mask[index]) + " de " + KeysText(missing) +
                              " : donnez la valeur par sa clé (ici seuls les bits sans champ "
                              "comptent)"});
  }
}

std::vector<ImportProblem> ImportProblems(const std::vector<ValueProblem>& problems) {
  std::vector<ImportProblem> out;
  for (const ValueProblem& p : problems) out.push_back({p.line, p.column, PrintableField(p.key), p.reason});
  return out;
}

ImportResult Refused(std::vector<ImportProblem> problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
  ImportResult result;
  result.problem = problems.front();
  result.problems = std::move(problems);
  return result;
}

}  // namespace

// Three upper-case hexadecimal digits at least, so 30 gives "0x01E". ReadUnowned compares keys
// with this exact form, so changing it changes which texts can be imported.
std::string UnownedKey(std::size_t index) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%03zX", index);
  return text;
}

std::string ImportProblem::Describe() const {
  std::string text;
  // A problem without a line starts at its key, and one with neither is the reason alone.
  if (line > 0) text = "ligne " + std::to_string(line);
  if (!key.empty()) text += (text.empty() ? "clé " : ", clé ") + PrintableField(key);
  return text + (text.empty() ? "" : " : ") + reason;
}

std::string ExportText(const EepromImage& file, const EepromImage& factory,
                       const ExportOrigin& origin) {
  Configuration loaded(file);
  const RadioConfig& config = loaded.config();
  const EepromImage& saved = loaded.Image();

  std::string out =
      "# Configuration de poste px3. Chaque clé suit son libellé et les valeurs admises ;\n"
      "# { brut = ... } : une valeur que les écrans ne donnent pas, reprise telle quelle.\n";
  if (!origin.version.empty()) out += "# Exporté par px3 " + origin.version + ".\n";
  if (!origin.factorySha256.empty())
    out += "# " + std::string(kFactoryHashLabel) + origin.factorySha256 + "\n";
  // Starts as something unlike a section name, so that the first field writes its header.
  std::string section = "\n";
  for (const Field& f : Catalogue()) {
    // A header is written at each change of section. Fields of one section must therefore be
    // adjacent in the catalogue: TOML refuses a table defined twice.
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

ImportResult ImportText(std::string_view text, const EepromImage& factory,
                        const ImportOptions& options) {
  TomlReading parsed = ReadTomlText(text);
  // A syntax problem is returned alone, even with allProblems, as there is no table to walk.
  if (const auto* problem = std::get_if<TomlProblem>(&parsed))
    return Refused({{problem->line, problem->column, problem->key, problem->reason}});
  Reading reading;
  ReadTable(std::get<toml::table>(parsed), "", reading);
  // With allProblems the keys that were read well go on, so that problems with their values are
  // reported too.
  if (!reading.problems.empty() && !options.allProblems) return Refused(std::move(reading.problems));

  // The fields first, over the factory configuration, to know which bits
  // they leave; then the same over the section's bits that are left.
  const std::vector<GivenValue> given = GivenOf(reading);
  Configuration imported(factory);
  if (!reading.unowned.empty()) {
    // Which bits are unowned depends on the configuration, so the mask is taken with the given
    // values applied, not from the factory alone.
    const EepromImage mask = UnownedMask(WithGivenValues(given, imported.config()));
    EepromImage image = factory;
    // Owned bits stay those of the factory and the others come from the text: factory 0x5A, mask
    // 0x0F and given 0x33 make 0x50 | 0x03 = 0x53.
    for (const auto& [index, at] : reading.unowned)
      image[index] = static_cast<std::uint8_t>((factory[index] & ~mask[index]) | (at.byte & mask[index]));
    // Loaded before ApplyGivenValues, so that the fields are set on top of these bytes.
    imported.Load(image);
  }
  const std::vector<ValueProblem> valueProblems =
      ApplyGivenValues(given, imported, {.allProblems = options.allProblems});
  // Skipped when a value was refused: the image would lack that value, and the comparison would
  // report differences that only follow from it.
  if (valueProblems.empty())
    CheckUnowned(reading, imported.Image(), UnownedMask(imported.config()), reading.problems);
  std::vector<ImportProblem> problems = std::move(reading.problems);
  for (ImportProblem& p : ImportProblems(valueProblems)) problems.push_back(std::move(p));
  if (!problems.empty()) return Refused(std::move(problems));
  ImportResult result;
  result.image = imported.Image();
  result.factorySha256 = FactoryHashOf(text);
  return result;
}

}  // namespace px3::fields

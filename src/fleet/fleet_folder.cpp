#include "fleet/fleet_folder.h"

#include <sstream>
#include <system_error>

#include <toml++/toml.h>

#include "fields/toml_text.h"
#include "image/config_file.h"
#include "journal/journal.h"
#include "journal/sha256.h"
#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace px3::fleet {
namespace {

// A plan of a very large fleet (some 150 bytes a set), small enough to hold.
constexpr std::size_t kMaxPlanBytes = 64 * 1024 * 1024;

}  // namespace

const FleetSet* Fleet::Find(std::string_view serial) const {
  for (const FleetSet& set : sets)
    if (set.serial == serial) return &set;
  return nullptr;
}

std::string Fleet::Id() const {
  std::string described;
  for (const FleetSet& set : sets) described += set.serial + " " + set.sha256 + "\n";
  return journal::Sha256Hex(described);
}

FleetWrite WriteFleet(const std::filesystem::path& folder, const std::vector<PreparedSet>& sets,
                      const std::filesystem::path& templateFile, const std::string& templateBytes,
                      const std::filesystem::path& planFile, const std::string& planBytes,
                      const FleetWriteOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {"dossier impossible à créer " + folder.string() + " : " + error.message()};
  toml::array entries;
  for (const PreparedSet& set : sets) {
    const std::string name = set.serial + ".PX3";
    const FileWriteResult written = WriteConfigFile(folder / name, set.image);
    if (!written.ok())
      return {"écriture impossible de " + (folder / name).string() + " : " + written.reason};
    entries.push_back(toml::table{{"serie", set.serial},
                                  {"fichier", name},
                                  {"sha256", journal::ImageSha256(set.image)},
                                  {"ligne", set.line}});
  }
  toml::table plan{{"modele", templateFile.string()},
                   {"modele_sha256", journal::Sha256Hex(templateBytes)},
                   {"plan", planFile.string()},
                   {"plan_sha256", journal::Sha256Hex(planBytes)},
                   {"poste", std::move(entries)}};
  if (!options.columns.empty()) {
    toml::array columns;
    for (const std::string& key : options.columns) columns.push_back(key);
    plan.insert("colonnes", std::move(columns));
  }
  if (options.shared) {
    plan.insert("partage", true);
    plan.insert("bail", options.leaseSeconds);
  }
  std::ostringstream text;
  text << "# Lot de postes préparé par px3 fleet prepare : ce qui appartient au lot.\n"
       << plan << "\n";
  const FileWriteResult written = WriteFileAtomically(folder / kPlanFileName, text.str());
  if (!written.ok())
    return {"écriture impossible de " + (folder / kPlanFileName).string() + " : " + written.reason};
  return {};
}

FleetReading ReadFleet(const std::filesystem::path& folder) {
  const std::filesystem::path planPath = folder / kPlanFileName;
  const WholeFile planText = ReadWholeRegularFile(planPath, kMaxPlanBytes);
  if (!planText.bytes) {
    std::error_code error;
    if (!std::filesystem::exists(planPath, error))
      return {std::nullopt, folder.string() + " n'est pas un lot préparé (pas de " +
                                std::string(kPlanFileName) + ")"};
    return {std::nullopt, planPath.string() + " illisible : " + planText.reason};
  }
  // Read as an imported text is, nesting bounded and refusals in French.
  fields::TomlReading parsed = fields::ReadTomlText(*planText.bytes);
  if (const auto* problem = std::get_if<fields::TomlProblem>(&parsed))
    return {std::nullopt, planPath.string() + " illisible : ligne " + std::to_string(problem->line) +
                              " : " + problem->reason};
  const toml::table& plan = std::get<toml::table>(parsed);
  Fleet fleet;
  fleet.folder = folder;
  fleet.templateFile = plan["modele"].value_or(std::string{});
  fleet.templateSha256 = plan["modele_sha256"].value_or(std::string{});
  fleet.planFile = plan["plan"].value_or(std::string{});
  fleet.planSha256 = plan["plan_sha256"].value_or(std::string{});
  fleet.shared = plan["partage"].value_or(false);
  fleet.leaseSeconds = plan["bail"].value_or(0);
  if (const toml::array* columns = plan["colonnes"].as_array())
    for (const toml::node& column : *columns)
      if (const auto key = column.value<std::string>()) fleet.columns.push_back(*key);
  const toml::array* entries = plan["poste"].as_array();
  if (entries == nullptr || entries->empty())
    return {std::nullopt, planPath.string() + " : aucun poste"};
  for (const toml::node& node : *entries) {
    const toml::table* entry = node.as_table();
    FleetSet set;
    if (entry != nullptr) {
      set.serial = (*entry)["serie"].value_or(std::string{});
      set.file = (*entry)["fichier"].value_or(std::string{});
      set.sha256 = (*entry)["sha256"].value_or(std::string{});
    }
    // Only a file of the folder itself, named after its serial number.
    if (!IsSerialNumber(set.serial) || set.file != set.serial + ".PX3" || fleet.Find(set.serial))
      return {std::nullopt, planPath.string() + " : poste mal décrit"};
    const ConfigReadResult read = ReadConfigFile(folder / set.file, set.image);
    if (!read.ok())
      return {std::nullopt, "fichier illisible " + (folder / set.file).string() + " : " +
                                read.Describe()};
    if (journal::ImageSha256(set.image) != set.sha256)
      return {std::nullopt, (folder / set.file).string() +
                                " a changé depuis la préparation du lot ; préparez-le à nouveau"};
    fleet.sets.push_back(std::move(set));
  }
  return {std::move(fleet), {}};
}

}  // namespace px3::fleet

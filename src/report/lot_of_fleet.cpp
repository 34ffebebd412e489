/*
 * Turns a loaded fleet into the plain data of the report. Each set's image is decoded into a
 * configuration, the columns are chosen, then each column's field is read from each configuration
 * as text. Everything is paired by index: configs[i] belongs to fleet.sets[i], and value j of a
 * set to column j.
 */
#include "report/lot_of_fleet.h"

#include <filesystem>

#include "fields/field_catalogue.h"
#include "image/codec.h"
#include "image/radio_config.h"

namespace px3::report {
namespace {

std::vector<const fields::Field*> ColumnsOf(const fleet::Fleet& fleet,
                                            const std::vector<RadioConfig>& configs) {
  std::vector<const fields::Field*> columns;
  if (!fleet.columns.empty()) {
    // The named order is kept; a key the catalogue doesn't know is dropped, so there may be fewer
    // columns than names.
    for (const std::string& key : fleet.columns)
      if (const fields::Field* field = fields::FindField(key)) columns.push_back(field);
    return columns;
  }
  for (const fields::Field& field : fields::Catalogue()) {
    // Comparing with the first set is enough to find a difference: 5, 5, 7 makes a column at the
    // third set, 5, 5, 5 makes none, and a lone set never does.
    for (const RadioConfig& config : configs)
      if (field.get(config) != field.get(configs.front())) {
        columns.push_back(&field);
        // Stops at the first difference, so a field is added once.
        break;
      }
  }
  return columns;
}

}  // namespace

Lot LotOfFleet(const fleet::Fleet& fleet) {
  Lot lot{.id = fleet.Id(),
          .folder = std::filesystem::absolute(fleet.folder).lexically_normal().string(),
          .templateFile = fleet.templateFile,
          .templateSha256 = fleet.templateSha256,
          .planFile = fleet.planFile,
          .planSha256 = fleet.planSha256};
  std::vector<RadioConfig> configs(fleet.sets.size());
  for (std::size_t i = 0; i < fleet.sets.size(); ++i)
    DecodeLoadedImage(fleet.sets[i].image, configs[i]);
  // A fleet without sets gets no columns, even when it names some.
  const std::vector<const fields::Field*> columns =
      configs.empty() ? std::vector<const fields::Field*>{} : ColumnsOf(fleet, configs);
  for (const fields::Field* field : columns) lot.columns.push_back(field->key);
  for (std::size_t i = 0; i < fleet.sets.size(); ++i) {
    LotSet set{.serial = fleet.sets[i].serial,
               .file = fleet.sets[i].file,
               .sha256 = fleet.sets[i].sha256};
    for (const fields::Field* field : columns)
      set.values.push_back(fields::PlainText(field->get(configs[i])));
    lot.sets.push_back(std::move(set));
  }
  return lot;
}

}  // namespace px3::report

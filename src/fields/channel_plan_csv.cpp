/*
 * Writes the channel plan as CSV text and takes one back. Both directions get a channel's columns
 * from the field catalogue. Taking a table goes in steps: the header is checked and turned into
 * field names, the channels are marked absent in a copy of the configuration, then the rows fill
 * that copy. The first problem ends the call, and the caller's configuration is assigned only
 * after the last row.
 */
#include "fields/channel_plan_csv.h"

#include <algorithm>
#include <set>

#include "fields/catalogue_parts.h"
#include "fields/field_catalogue.h"

namespace px3::fields {
namespace {

constexpr std::string_view kNumberColumn = "canal";

std::vector<const Field*> ChannelFields(int n) { return FieldsUnder("canal." + TwoDigits(n)); }

}  // namespace

std::string ChannelPlanCsv(const RadioConfig& config) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{std::string(kNumberColumn)};
  // Channel 1 stands for the others here: the cells line up with the header only if each channel
  // lists the same fields in the same order.
  for (const Field* f : ChannelFields(1)) header.push_back(f->name);
  rows.push_back(header);
  for (int n = 1; n <= kChannelCount; ++n) {
    std::vector<std::string> row{std::to_string(n)};
    for (const Field* f : ChannelFields(n)) row.push_back(PlainText(f->get(config)));
    rows.push_back(row);
  }
  return CsvText(rows, ';');
}

std::optional<CsvProblem> ApplyChannelPlanCsv(std::string_view bytes, RadioConfig& config) {
  CsvReading reading = ReadCsvTable(bytes);
  if (auto* problem = std::get_if<CsvProblem>(&reading)) return *problem;
  const CsvTable& table = std::get<CsvTable>(reading);

  // The field name of each column; the number column has none.
  std::vector<std::string> names;
  std::optional<std::size_t> numberColumn;
  // Holds folded names, so two headings that fold to the same text count as a duplicate.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    const std::string name = Folded(table.header[i]);
    const int column = static_cast<int>(i) + 1;
    if (!seen.insert(name).second) return CsvProblem{1, column, name, "colonne en double"};
    if (name == kNumberColumn) {
      numberColumn = i;
    } else if (FindField("canal.01." + name) == nullptr) {
      return CsvProblem{1, column, table.header[i], "colonne inconnue"};
    }
    names.push_back(name);
  }
  if (!numberColumn) return CsvProblem{1, 0, {}, "colonne « canal » attendue dans l'en-tête"};

  RadioConfig changed = config;
  for (int n = 1; n <= kChannelCount; ++n) {
    const Field* present = FindField("canal." + TwoDigits(n) + ".present");
    present->set(changed, FieldValue::Text("non"));
  }
  std::set<long long> channels;
  for (const CsvRow& row : table.rows) {
    const int numberAt = static_cast<int>(*numberColumn) + 1;
    const auto n = WholeNumber(row.cells[*numberColumn], kChannelCount);
    if (!n || *n < 1)
      return CsvProblem{row.line, numberAt, std::string(kNumberColumn), "numéro de canal de 1 à 18 attendu"};
    if (!channels.insert(*n).second)
      return CsvProblem{row.line, numberAt, std::string(kNumberColumn), "canal déjà donné plus haut"};
    // The fields in the catalogue's order, presence first.
    bool presenceGiven = false;
    // The order of the columns has no effect: with "canal;reception;present", present is still set
    // before reception.
    for (const Field* f : ChannelFields(static_cast<int>(*n))) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        // An empty cell is skipped before presenceGiven is touched, so a row with an empty present
        // cell still makes its channel present.
        if (names[i] != f->name || row.cells[i].empty()) continue;
        presenceGiven = presenceGiven || f->name == "present";
        const auto value = ParsePlainText(row.cells[i]);
        // set answers with an empty text when it takes the value, otherwise with the reason it
        // refuses.
        const std::string problem = value ? f->set(changed, *value) : "valeur mal formée";
        if (!problem.empty())
          return CsvProblem{row.line, static_cast<int>(i) + 1, table.header[i], problem};
      }
    }
    // A row that does not say otherwise makes its channel present.
    if (!presenceGiven)
      FindField("canal." + TwoDigits(static_cast<int>(*n)) + ".present")
          ->set(changed, FieldValue::Text("oui"));
  }
  config = changed;
  return std::nullopt;
}

}  // namespace px3::fields

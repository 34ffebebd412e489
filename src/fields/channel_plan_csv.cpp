/*
 * Turns the channel plan into semicolon-separated text and reads such a table back. Reading goes
 * in stages: the header is matched to field names, the rows are gathered into a list of given
 * values, and ApplyGivenValues then takes that list in one go. All changes are made on a copy of
 * the configuration, which replaces the caller's only at the end, so an early return with a
 * problem leaves the plan as it was.
 */
#include "fields/channel_plan_csv.h"

#include <algorithm>
#include <map>
#include <set>

#include "fields/catalogue_parts.h"
#include "fields/field_catalogue.h"
#include "fields/given_values.h"
#include "platform/text/printable_text.h"

namespace px3::fields {
namespace {

constexpr std::string_view kNumberColumn = "canal";

std::vector<const Field*> ChannelFields(int n) { return FieldsUnder("canal." + TwoDigits(n)); }

}  // namespace

std::string ChannelPlanCsv(const RadioConfig& config) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{std::string(kNumberColumn)};
  // Channel 1 stands for all channels here: the cells line up with the header only while every
  // channel lists the same fields in the same order.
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
  Configuration configuration(EepromImage{}, config);
  const auto problem = ApplyChannelPlanCsv(bytes, configuration);
  // Runs after a failure too; the wrapped configuration is then unchanged, so the caller gets back
  // the values it passed in.
  config = configuration.config();
  return problem;
}

std::optional<CsvProblem> ApplyChannelPlanCsv(std::string_view bytes, Configuration& configuration) {
  CsvReading reading = ReadCsvTable(bytes);
  if (auto* problem = std::get_if<CsvProblem>(&reading)) return *problem;
  const CsvTable& table = std::get<CsvTable>(reading);

  // The field name of each column; the number column has none.
  std::vector<std::string> names;
  std::optional<std::size_t> numberColumn;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < table.header.size(); ++i) {
    const std::string name = Folded(table.header[i]);
    const int column = table.ColumnNumber(i);
    // Compares folded names, so two headings that differ only in what Folded evens out count as
    // the same column.
    if (!seen.insert(name).second) return CsvProblem{1, column, PrintableField(name), "colonne en double"};
    if (name == kNumberColumn) {
      numberColumn = i;
    } else if (FindField("canal.01." + name) == nullptr) {
      return CsvProblem{1, column, PrintableField(table.header[i]), "colonne inconnue"};
    }
    // The number column's name is pushed too, which keeps names[i] and row.cells[i] on the same
    // index.
    names.push_back(name);
  }
  if (!numberColumn) return CsvProblem{1, 0, {}, "colonne « canal » attendue dans l'en-tête"};
  const auto has = [&](std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };

  // Every channel starts absent in the copy, so one without a row stays absent. The rows below
  // only have to bring channels back.
  Configuration changed = configuration;
  for (int n = 1; n <= kChannelCount; ++n) {
    const Field* present = FindField("canal." + TwoDigits(n) + ".present");
    present->set(changed.config(), FieldValue::Text("non"));
  }
  std::vector<GivenValue> given;
  std::map<std::string, std::size_t> columnOf;  // key -> column index, for messages
  std::set<long long> channels;
  for (const CsvRow& row : table.rows) {
    const int numberAt = table.ColumnNumber(*numberColumn);
    const auto n = WholeNumber(row.cells[*numberColumn], kChannelCount);
    if (!n || *n < 1)
      return CsvProblem{row.line, numberAt, std::string(kNumberColumn), "numéro de canal de 1 à 18 attendu"};
    if (!channels.insert(*n).second)
      return CsvProblem{row.line, numberAt, std::string(kNumberColumn), "canal déjà donné plus haut"};
    // Row 7 with a "reception" column gives the key "canal.07.reception".
    const std::string channel = "canal." + TwoDigits(static_cast<int>(*n)) + ".";
    bool presenceGiven = false;
    bool frequencyGiven = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i == *numberColumn) continue;
      const bool frequency = names[i] == "emission" || names[i] == "reception";
      // An empty frequency cell goes on as a given value, since it clears the frequency, but it
      // does not set frequencyGiven.
      if (row.cells[i].empty() && !frequency) continue;
      const auto value = ParsePlainText(row.cells[i]);
      if (!value)
        return CsvProblem{row.line, table.ColumnNumber(i), PrintableField(table.header[i]), "valeur mal formée"};
      presenceGiven = presenceGiven || names[i] == "present";
      frequencyGiven = frequencyGiven || (frequency && !row.cells[i].empty());
      given.push_back({channel + names[i], *value, row.line, table.ColumnNumber(i)});
      columnOf[channel + names[i]] = i;
    }
    // A row that says nothing of its frequencies keeps those the channel
    // had, and is present when it has one.
    if (!presenceGiven && !frequencyGiven) {
      const ChannelRecord& c = changed.config().channelPlan.channels[static_cast<std::size_t>(*n - 1)];
      // Only a frequency whose column is missing from the table counts as kept. With the header
      // "canal;reception" and the row "4;", reception is being emptied, so channel 4 becomes
      // present only if it already had a transmit frequency.
      if ((!has("emission") && c.txHundredKHz != kNoFrequency) ||
          (!has("reception") && c.rxHundredKHz != kNoFrequency))
        given.push_back({channel + "present", FieldValue::Text("oui"), row.line, 0, true});
    }
  }
  const std::vector<ValueProblem> problems = ApplyGivenValues(given, changed);
  if (!problems.empty()) {
    const ValueProblem& p = problems.front();
    // A presence added above for a row has no cell and no entry in columnOf, so its problem
    // carries an empty field name.
    const auto at = columnOf.find(p.key);
    return CsvProblem{p.line, p.column, at == columnOf.end() ? std::string() : PrintableField(table.header[at->second]),
                      p.reason};
  }
  configuration = changed;
  return std::nullopt;
}

}  // namespace px3::fields

/*
 * Turns a fleet table and a template image into one edited image per row, or into a list of
 * located problems. The header is resolved first, and a problem there ends the run before a row is
 * looked at. Each row then edits its own copy of the template, is encoded, decoded again and
 * checked as it will be read back. Problems pile up across rows so that one run reports them
 * together, and a single one leaves the result without sets.
 */
#include "fleet/fleet_prepare.h"

#include <algorithm>
#include <map>
#include <variant>

#include "config/consistency_checks.h"
#include "config/printout_text.h"
#include "fields/csv_table.h"
#include "fields/field_catalogue.h"
#include "fields/field_value.h"
#include "config/configuration.h"
#include "fields/given_values.h"
#include "platform/text/cp437.h"
#include "platform/text/printable_text.h"

namespace px3::fleet {
namespace {

// A cell of the table without the blanks around it.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string CheckText(const CheckFailure& failure) {
  std::string text = "contrôle " + std::to_string(failure.number) + " non passé : " +
                     TrimmedUtf8(Cp437Text(failure.line1));
  // Left out when blank after trimming, so a one-line message gets no trailing space.
  const std::string second = TrimmedUtf8(Cp437Text(failure.line2));
  if (!second.empty()) text += " " + second;
  return text;
}

// What the columns of the header are.
struct Columns {
  int serial = -1;                              // index of "serie"
  // Same indexes as the header and as each row's cells.
  std::vector<const fields::Field*> fields;     // per column; null for "serie"
};

Columns ReadHeader(const fields::CsvTable& table, std::vector<RowProblem>& problems) {
  Columns columns;
  columns.fields.resize(table.header.size(), nullptr);
  std::map<std::string, int, std::less<>> seen;
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    const std::string name = PrintableField(table.header[c]);
    const int column = table.ColumnNumber(c);
    // emplace keeps the first entry, so a name given in columns 2, 4 and 5 is reported twice, both
    // times pointing to column 2.
    const auto [at, fresh] = seen.emplace(name, column);
    if (!fresh) {
      problems.push_back({1, column, name,
                          "colonne déjà donnée en colonne " + std::to_string(at->second)});
      continue;
    }
    if (name == kSerialColumn) {
      columns.serial = static_cast<int>(c);
    } else if (const fields::Field* field = fields::FindField(name)) {
      columns.fields[c] = field;
    } else {
      problems.push_back({1, column, name, "clé inconnue"});
    }
  }
  // Column 0 means the problem belongs to no column; Describe then leaves that part out.
  if (columns.serial < 0)
    problems.push_back({1, 0, {}, "colonne « serie » manquante (le numéro de série de chaque poste)"});
  return columns;
}

// The header's name of the spreadsheet's column `number` (from 1).
std::string HeaderAt(const fields::CsvTable& table, int number) {
  // Goes through ColumnNumber because a position in the header and a spreadsheet column number are
  // different things. A number that matches nothing, such as 0, gives an empty name.
  for (std::size_t c = 0; c < table.header.size(); ++c)
    if (table.ColumnNumber(c) == number) return PrintableField(table.header[c]);
  return {};
}

}  // namespace

bool IsSerialNumber(std::string_view text) {
  // Leading zeros count as digits: the serial stays text and is never converted to a number.
  return text.size() == kSerialNumberLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RowProblem::Describe() const {
  std::string where = "ligne " + std::to_string(line);
  if (column > 0) where += ", colonne " + std::to_string(column);
  if (!columnName.empty()) where += " (" + columnName + ")";
  return where + " : " + text;
}

Preparation PrepareSets(const EepromImage& templateImage, std::string_view table,
                        const PrepareOptions& options) {
  Preparation result;
  fields::CsvReading reading = fields::ReadCsvTable(table);
  if (const auto* problem = std::get_if<fields::CsvProblem>(&reading)) {
    result.problems.push_back({problem->line, problem->column, problem->columnName, problem->reason});
    return result;
  }
  const fields::CsvTable& csv = std::get<fields::CsvTable>(reading);
  const Columns columns = ReadHeader(csv, result.problems);
  // The row loop indexes cells with columns.serial, which is still -1 if the column was not found,
  // so it must not be reached.
  if (!result.problems.empty()) return result;
  if (csv.rows.empty()) {
    result.problems.push_back({2, 0, {}, "aucun poste dans le tableau"});
    return result;
  }

  // The template as `px3 set` starts from it: decoded and encoded again.
  Configuration base(templateImage);
  base.Image();

  const fields::Field* identity = fields::FindField(kIdentityKey);
  // Stays 0 when the table has no identity column and the identity comes from the template alone.
  const int identityColumn = [&] {
    for (std::size_t c = 0; c < columns.fields.size(); ++c)
      if (columns.fields[c] == identity) return csv.ColumnNumber(c);
    return 0;
  }();
  // Value to the line that first gave it; later duplicates all cite that line.
  std::map<std::string, int, std::less<>> serialLines, identityLines;
  std::vector<PreparedSet> sets;
  for (const fields::CsvRow& row : csv.rows) {
    const std::size_t before = result.problems.size();
    const auto problem = [&](int c, std::string text) {
      result.problems.push_back({row.line, c, HeaderAt(csv, c), std::move(text)});
    };
    const std::string serial = Trimmed(row.cells[static_cast<std::size_t>(columns.serial)]);
    const int serialColumn = csv.ColumnNumber(static_cast<std::size_t>(columns.serial));
    if (!IsSerialNumber(serial)) {
      problem(serialColumn,
              "numéro de série de 6 chiffres attendu, pas « " + PrintableField(serial) + " »");
    } else if (const auto [at, fresh] = serialLines.emplace(serial, row.line); !fresh) {
      problem(serialColumn,
              "numéro de série " + serial + " déjà donné ligne " + std::to_string(at->second));
    }
    // The row's values, each stored as given, as px3 set stores them.
    const std::size_t beforeFields = result.problems.size();
    std::vector<fields::GivenValue> given;
    for (std::size_t c = 0; c < columns.fields.size(); ++c) {
      const fields::Field* field = columns.fields[c];
      // An empty cell leaves the template's value in place. The test is on the raw cell: one
      // holding only blanks is parsed like any other.
      if (field == nullptr || row.cells[c].empty()) continue;
      const int column = csv.ColumnNumber(c);
      if (const auto value = fields::ParsePlainText(row.cells[c]))
        given.push_back({field->key, *value, row.line, column});
      else
        problem(column, "valeur mal formée");
    }
    // A fresh copy for each row, so values from one row cannot carry over into the next.
    Configuration edited = base;
    const std::vector<fields::ValueProblem> refused =
        fields::ApplyGivenValues(given, edited, {.allProblems = true});
    for (const fields::ValueProblem& p : refused) problem(p.column, p.reason);
    // The consistency checks would judge a configuration lacking the refused values, so they are
    // skipped for this row.
    if (result.problems.size() != beforeFields) continue;
    const EepromImage& image = edited.Image();
    // What loading the file will give: the checks look at that.
    const RadioConfig saved = Configuration(image).config();
    for (const CheckFailure& failure : FailedChecks(saved)) problem(0, CheckText(failure));
    const std::string tones = fields::PlainText(identity->get(saved));
    if (!options.sharedIdentities && !tones.empty()) {
      if (const auto [at, fresh] = identityLines.emplace(tones, row.line); !fresh)
        problem(identityColumn, "identité " + tones + " déjà donnée ligne " +
                                    std::to_string(at->second) + " (--doublons pour l'admettre)");
    }
    // Compares with the count from the start of the row, so a serial problem also keeps the row
    // out.
    if (result.problems.size() == before) sets.push_back({serial, row.line, image});
  }
  // All or nothing: one bad row withholds the good ones too, and the caller gets only problems.
  // The keys follow the header's order.
  if (result.problems.empty()) {
    result.sets = std::move(sets);
    for (const fields::Field* field : columns.fields)
      if (field != nullptr) result.columns.push_back(field->key);
  }
  return result;
}

}  // namespace px3::fleet

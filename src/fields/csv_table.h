#pragma once
// Tables that spreadsheets save as CSV: a header line naming the columns,
// then one line per row. The reader takes what French spreadsheets write:
// ";" or "," between cells (the one the header uses), UTF-8 with or without
// a byte order mark or Windows-1252, quoted cells (with separators, quotes
// doubled or line breaks inside), CR LF or LF line ends, blank lines. Rows
// whose cells are all empty, and columns whose header cell is empty (a note
// typed beside the table), are left out. A file saved as UTF-16 or with tabs
// between its cells is refused with the way to save it.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace px3::fields {

struct CsvProblem {
  int line = 0;    // from 1
  int column = 0;  // from 1; 0 when the whole line is at fault
  std::string columnName;
  std::string reason;  // French
  // "ligne 4, colonne 3 (emission) : ..."
  std::string Describe() const;
};

struct CsvRow {
  int line = 0;                    // where the row starts
  std::vector<std::string> cells;  // UTF-8, one per column of the header
};

struct CsvTable {
  char separator = ';';
  std::vector<std::string> header;  // UTF-8, blanks around removed
  std::vector<CsvRow> rows;
  // The spreadsheet's number (from 1) of each column of `header`.
  std::vector<int> columnNumbers;
  int ColumnNumber(std::size_t column) const { return columnNumbers[column]; }
};

using CsvReading = std::variant<CsvTable, CsvProblem>;

CsvReading ReadCsvTable(std::string_view bytes);

// Rows as CSV text: cells quoted where they hold the separator, a quote or a
// line break; lines ended by CR LF.
std::string CsvText(const std::vector<std::vector<std::string>>& rows, char separator);

// The text as UTF-8: without its byte order mark, and converted from
// Windows-1252 when it is not UTF-8.
std::string AsUtf8(std::string_view bytes);

}  // namespace px3::fields

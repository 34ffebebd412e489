// Arbitrary rows of a journal (what a damaged file, another bench or a
// server may hold in each column) through the listing and its CSV.
// Whatever the texts: no crash, and
//  - the table gives two or three lines a record, none wider than the
//    listing, each ended by a line end and holding no other control
//    character (C0, DEL, the C1 codes of UTF-8);
//  - the CSV gives one row ended by CR LF, no other control character,
//    that reads back as the header's number of cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_listing.h"
#include "journal/journal_record.h"

namespace px3::fuzz {

// The columns of a row, as the stores read them: texts apart from one
// another by a 0 byte, the operation and the outcome as their codes.
inline journal::JournalRecord RowOf(std::string_view bytes) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (columns.size() < 19) {
    const std::size_t end = bytes.find('\0', start);
    columns.emplace_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  columns.resize(19);
  journal::JournalRecord r;
  int c = 0;
  r.operation = journal::OperationFromCode(columns[c++]).value_or(journal::Operation::kRead);
  r.started = columns[c++];
  r.ended = columns[c++];
  r.device = columns[c++];
  r.deviceById = columns[c++];
  r.file = columns[c++];
  r.sha256 = columns[c++];
  r.setType = columns[c++];
  r.serial = columns[c++];
  r.outcome = journal::OutcomeFromCode(columns[c++]);
  r.reason = columns[c++];
  r.copy = columns[c++];
  r.version = columns[c++];
  r.login = columns[c++];
  r.host = columns[c++];
  r.id = columns[c++];
  r.bench = columns[c++];
  r.lot = columns[c++];
  r.holder = columns[c++];
  return r;
}

// A control character at `i` other than the line ends allowed there.
inline bool ControlAt(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == 0x7f) return true;
  const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
  return c == 0xc2 && next >= 0x80 && next <= 0x9f;
}

inline std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

// The cells of one CSV row (no line end), quotes undone; -1 when the
// quoting is broken.
inline int CsvCells(std::string_view row) {
  int cells = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (quoted) {
      if (row[i] != '"') continue;
      if (i + 1 < row.size() && row[i + 1] == '"') {
        ++i;
      } else {
        quoted = false;
        if (i + 1 < row.size() && row[i + 1] != ';') return -1;
      }
    } else if (row[i] == ';') {
      ++cells;
    } else if (row[i] == '"') {
      if (i > 0 && row[i - 1] != ';') return -1;
      quoted = true;
    }
  }
  return quoted ? -1 : cells;
}

// What the listing of the row got wrong; empty when nothing.
inline std::string ListingProblem(const std::uint8_t* data, std::size_t size) {
  const journal::JournalRecord r = RowOf({reinterpret_cast<const char*>(data), size});
  const std::string table = journal::JournalTableRows(r);
  int lines = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == '\n') {
      if (Characters(std::string_view(table).substr(start, i - start)) > journal::kListingWidth)
        return "a line wider than the listing";
      ++lines;
      start = i + 1;
    } else if (ControlAt(table, i)) {
      return "a control character in the table at " + std::to_string(i);
    }
  }
  if (start != table.size()) return "the table does not end its last line";
  if (lines < 2 || lines > 3) return std::to_string(lines) + " lines for a record";
  const std::string csv = journal::JournalCsvRow(r);
  if (csv.size() < 2 || csv.substr(csv.size() - 2) != "\r\n") return "a CSV row without CR LF";
  const std::string_view row = std::string_view(csv).substr(0, csv.size() - 2);
  for (std::size_t i = 0; i < row.size(); ++i)
    if (ControlAt(row, i)) return "a control character in the CSV at " + std::to_string(i);
  const std::string header = journal::JournalCsvHeader();
  const int wanted = CsvCells(std::string_view(header).substr(3, header.size() - 5));
  if (CsvCells(row) != wanted) return "a CSV row of " + std::to_string(CsvCells(row)) + " cells";
  return {};
}

}  // namespace px3::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::ListingProblem(data, size).empty()) std::abort();
  return 0;
}

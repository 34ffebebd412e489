/*
 * Reads spreadsheet CSV bytes into a header and trimmed rows, and writes rows back as CSV text.
 * ReadCsvTable first refuses UTF-16 and tab-separated input, brings the rest to UTF-8 and picks
 * the separator. It then feeds libcsv, whose callbacks fill a Collector that the feeding loop also
 * uses to note where rows start. Last, it takes the first row as the header and fits the other
 * rows to its columns.
 */
#include "fields/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/text/cp437.h"

namespace px3::fields {
namespace {

// Code points of Windows-1252 bytes 0x80..0x9F (0 where the code page has
// none: those bytes are kept as the C1 controls of Latin-1).
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length and the first bits, and each following byte adds six: C3 A9
    // starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1Fu; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0Fu; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07u; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past Unicode are no UTF-8.
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by the length, 2 to 4 here. C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach, and is refused.
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// The separator the header line uses: ";" when it holds one outside quotes.
char SeparatorOf(std::string_view text) {
  bool quoted = false;
  for (char c : text) {
    // A doubled quote inside a quoted cell flips the state twice and so leaves it as it was. Line
    // breaks inside quotes do not end the header.
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (!quoted && c == ';') return ';';
  }
  return ',';
}

// csv_free releases the buffer libcsv holds for the parser, not the parser itself, which came from
// new.
struct ParserFree {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

// libcsv takes plain function pointers, so the callbacks are static and get their Collector back
// through the void pointer.
struct Collector {
  std::vector<std::string> cells;
  std::vector<CsvRow> rows;
  int rowLine = 0;  // the line where the row being read started

  static void Cell(void* text, std::size_t size, void* self) {
    auto* c = static_cast<Collector*>(self);
    c->cells.emplace_back(static_cast<const char*>(text), size);
  }
  static void RowEnd(int, void* self) {
    auto* c = static_cast<Collector*>(self);
    c->rows.push_back({c->rowLine, std::move(c->cells)});
    c->cells.clear();
    // Zero means that no row has started; ReadCsvTable sets the line again at the next row's first
    // character.
    c->rowLine = 0;
  }
};

}  // namespace

std::string CsvProblem::Describe() const {
  std::string text = "ligne " + std::to_string(line);
  if (column > 0) text += ", colonne " + std::to_string(column);
  if (!columnName.empty()) text += " (" + columnName + ")";
  return text + " : " + reason;
}

std::string AsUtf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Only 0x80 to 0x9F go through the table; other bytes equal their code point. 0x80 becomes
    // U+20AC and 0xE9 stays U+00E9, while 0x81 has 0 in the table and stays U+0081.
    const char32_t mapped = b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : 0;
    AppendUtf8(out, mapped != 0 ? mapped : b);
  }
  return out;
}

namespace {

// A spreadsheet's "Unicode text": UTF-16, with its byte order mark, or NUL
// bytes between the letters.
bool IsUtf16(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
  const std::string_view start = bytes.substr(0, 64);
  // Without a mark, a quarter of NULs in the first 64 bytes is enough, so 16 of 64. Plain Latin
  // letters in UTF-16 give about half. Under four bytes nothing is concluded.
  return start.size() >= 4 && std::count(start.begin(), start.end(), '\0') * 4 >= static_cast<long>(start.size());
}

// Tabs between the header's cells, and neither ";" nor ",".
bool IsTabSeparated(std::string_view text) {
  const std::string_view header = text.substr(0, text.find('\n'));
  return header.find('\t') != std::string_view::npos &&
         header.find_first_of(";,") == std::string_view::npos;
}

std::string ColumnsText(std::size_t n) {
  return n == 1 ? "1 colonne" : std::to_string(n) + " colonnes";
}

bool AllEmpty(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return Trimmed(c).empty(); });
}

}  // namespace

CsvReading ReadCsvTable(std::string_view bytes) {
  if (IsUtf16(bytes))
    return CsvProblem{1, 0, {}, "fichier en UTF-16 : enregistrez-le en CSV (Windows-1252 ou UTF-8)"};
  const std::string text = AsUtf8(bytes);
  if (IsTabSeparated(text))
    return CsvProblem{1, 0, {},
                      "cellules séparées par des tabulations : enregistrez le tableau en CSV "
                      "(« ; » entre les cellules)"};
  const char separator = SeparatorOf(text);
  std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
  // The strict flags make libcsv report a misplaced quote, and make csv_fini fail on a quote still
  // open, instead of accepting them.
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0)
    return CsvProblem{1, 0, {}, "mémoire insuffisante"};
  csv_set_delim(parser.get(), static_cast<unsigned char>(separator));

  // Fed one byte at a time, so that each row knows the line it starts on,
  // and a quote left open the line it was opened on.
  Collector collector;
  int line = 1;
  int quoteLine = 0;
  bool quoted = false;
  for (char c : text) {
    // Line breaks do not start a row, so after blank lines the row gets the line of its own first
    // character.
    if (collector.rowLine == 0 && c != '\n' && c != '\r') collector.rowLine = line;
    if (c == '"') {
      quoted = !quoted;
      if (quoted) quoteLine = line;
    }
    // csv_parse returns how many bytes it took, so anything but 1 is an error. The finished cells
    // plus one give the column being read.
    if (csv_parse(parser.get(), &c, 1, Collector::Cell, Collector::RowEnd, &collector) != 1)
      return CsvProblem{line, static_cast<int>(collector.cells.size()) + 1, {},
                        "guillemet mal placé (une cellule entre guillemets finit par un "
                        "guillemet suivi du séparateur)"};
    // Counted after the parse, so that a line break still belongs to the line it ends.
    if (c == '\n') ++line;
  }
  // Also delivers the last row when the text does not end with a line break, so it must come
  // before the rows are read.
  if (csv_fini(parser.get(), Collector::Cell, Collector::RowEnd, &collector) != 0)
    return CsvProblem{quoted ? quoteLine : line, static_cast<int>(collector.cells.size()) + 1, {},
                      "guillemet ouvert jamais fermé"};

  CsvTable table;
  table.separator = separator;
  if (collector.rows.empty()) return CsvProblem{1, 0, {}, "ligne d'en-tête attendue"};
  // The columns named in the header; the others hold notes.
  const std::vector<std::string>& names = collector.rows.front().cells;
  std::vector<std::size_t> kept;
  // For the header "canal;;emission" this keeps cells 0 and 2 and records the column numbers 1 and
  // 3.
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (Trimmed(names[c]).empty()) continue;
    kept.push_back(c);
    table.header.push_back(Trimmed(names[c]));
    table.columnNumbers.push_back(static_cast<int>(c) + 1);
  }
  if (kept.empty()) return CsvProblem{1, 0, {}, "ligne d'en-tête attendue (les noms des colonnes)"};
  // Unnamed columns count as well, so a note typed under one is not taken for a surplus cell.
  const std::size_t columns = names.size();
  for (std::size_t r = 1; r < collector.rows.size(); ++r) {
    CsvRow& row = collector.rows[r];
    // Spreadsheets may end a row with empty cells past the last column.
    while (row.cells.size() > columns && Trimmed(row.cells.back()).empty()) row.cells.pop_back();
    if (row.cells.size() > columns)
      return CsvProblem{row.line, static_cast<int>(columns) + 1, {},
                        "cellule de trop : l'en-tête a " + ColumnsText(columns)};
    // A short row is filled with empty cells, so that the kept indexes exist in it.
    row.cells.resize(columns);
    std::vector<std::string> cells;
    for (std::size_t c : kept) cells.push_back(Trimmed(row.cells[c]));
    // Judged on the named columns only: a row that holds nothing but notes is dropped too.
    if (AllEmpty(cells)) continue;
    table.rows.push_back({row.line, std::move(cells)});
  }
  return table;
}

std::string CsvText(const std::vector<std::vector<std::string>>& rows, char separator) {
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += separator;
      const std::string& cell = row[i];
      if (cell.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        out += cell;
        continue;
      }
      out += '"';
      // A quote inside the cell is doubled, so a"b is written as "a""b".
      for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace px3::fields

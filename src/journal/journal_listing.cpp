#include "journal/journal_listing.h"

#include <array>
#include <string_view>

#include "journal/journal_time.h"
#include "platform/text/printable_text.h"

namespace px3::journal {
namespace {

constexpr std::string_view kEllipsis = "…";
constexpr std::string_view kGap = "  ";
constexpr std::string_view kIndent = "  ";

// Characters of a UTF-8 text: bytes that do not continue a character.
std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++width;
  return width;
}

// The byte where the `count`th character starts (the end when fewer).
std::size_t ByteOfCharacter(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
    if (seen++ == count) return i;
  }
  return text.size();
}

struct Column {
  std::string_view title;
  std::size_t width;  // 0: the rest of the line
};

// Line one: when, what, which set, how it ended.
constexpr std::array<Column, 5> kFirstLine = {
    Column{"Début", 16}, Column{"Opération", 13}, Column{"Série", 6}, Column{"Type", 6},
    Column{"Résultat", 0}};
// Line two, indented: from or into which file, its hash, the copy, the port.
constexpr std::array<Column, 4> kSecondLine = {Column{"Fichier", 14}, Column{"SHA-256", 12},
                                               Column{"Copie", 19}, Column{"Port", 0}};
// Line three, when the record has them: the bench and the lot, each named.
constexpr std::array<Column, 2> kThirdLine = {Column{"", 30}, Column{"", 0}};

template <std::size_t N>
std::string Line(std::string_view indent, const std::array<Column, N>& columns,
                 const std::array<std::string, N>& cells) {
  std::string line(indent);
  std::size_t used = indent.size();
  for (std::size_t i = 0; i < N; ++i) {
    const bool last = i + 1 == N;
    const std::size_t width = last ? kListingWidth - used : columns[i].width;
    const std::string cell = FitText(PrintableLine(cells[i]), width);
    line += cell;
    if (last) break;
    line.append(width - Width(cell), ' ');
    line += kGap;
    used += width + kGap.size();
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

template <std::size_t N>
std::array<std::string, N> Titles(const std::array<Column, N>& columns) {
  std::array<std::string, N> titles;
  for (std::size_t i = 0; i < N; ++i) titles[i] = std::string(columns[i].title);
  return titles;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A CSV cell: quoted when it holds a separator, a quote or a line end. A
// cell a spreadsheet would take for a formula (a file named "=..." or
// "+...") gets a leading apostrophe, so opening the export runs nothing.
std::string CsvCell(const std::string& text) {
  std::string cell = PrintableLine(text);
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos)
    cell.insert(0, "'");
  if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string FitText(const std::string& text, std::size_t width) {
  if (Width(text) <= width) return text;
  if (width == 0) return {};
  return text.substr(0, ByteOfCharacter(text, width - 1)) + std::string(kEllipsis);
}

std::string JournalTableHeader() {
  std::string table = Line("", kFirstLine, Titles(kFirstLine)) +
                      Line(kIndent, kSecondLine, Titles(kSecondLine));
  std::string rule;
  for (std::size_t i = 0; i < kListingWidth; ++i) rule += "─";
  return table + rule + "\n";
}

std::string JournalTableRows(const JournalRecord& r) {
  std::string rows = Line("", kFirstLine,
                          {LocalMinute(r.started), std::string(OperationText(r.operation)),
                           r.serial, r.setType, OutcomeWithReason(r)});
  rows += Line(kIndent, kSecondLine,
               {FileName(r.file), r.sha256.substr(0, 12), FileName(r.copy), r.device});
  if (!r.bench.empty() || !r.lot.empty()) {
    rows += Line(kIndent, kThirdLine,
                 {r.bench.empty() ? std::string() : "Banc : " + r.bench,
                  r.lot.empty() ? std::string() : "Lot : " + r.lot.substr(0, kShortLotLength)});
  }
  return rows;
}

std::string JournalTable(const std::vector<JournalRecord>& records) {
  std::string table = JournalTableHeader();
  for (const JournalRecord& r : records) table += JournalTableRows(r);
  return table;
}

namespace {

constexpr std::array kCsvHeader = {"Id",       "Opération", "Début",   "Fin",     "Port",
                                   "Port par id", "Fichier", "SHA-256", "Type",   "Série",
                                   "Résultat", "Raison",    "Copie",   "Version", "Utilisateur",
                                   "Machine",  "Banc",      "Lot"};

template <typename Cells>
std::string CsvLine(const Cells& cells) {
  std::string line;
  bool first = true;
  for (const auto& cell : cells) {
    if (!first) line += ';';
    first = false;
    line += CsvCell(std::string(cell));
  }
  return line + "\r\n";
}

}  // namespace

std::string JournalCsvHeader() { return "\xEF\xBB\xBF" + CsvLine(kCsvHeader); }

std::string JournalCsvRow(const JournalRecord& r) {
  return CsvLine(std::array<std::string, kCsvHeader.size()>{
      r.id, std::string(OperationText(r.operation)), r.started, r.ended, r.device, r.deviceById,
      r.file, r.sha256, r.setType, r.serial, std::string(OutcomeText(r.outcome)), r.reason, r.copy,
      r.version, r.login, r.host, r.bench, r.lot});
}

std::string JournalCsv(const std::vector<JournalRecord>& records) {
  std::string csv = JournalCsvHeader();
  for (const JournalRecord& r : records) csv += JournalCsvRow(r);
  return csv;
}

}  // namespace px3::journal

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

// Appends `text` made printable (one character a character), cut to
// `width` characters with "…" at its end when longer; returns the
// characters appended.
std::size_t AppendCell(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t characters = Width(text);
  if (characters <= width) {
    AppendPrintableField(out, text);
    return characters;
  }
  if (width == 0) return 0;
  AppendPrintableField(out, text.substr(0, ByteOfCharacter(text, width - 1)));
  out += kEllipsis;
  return width;
}

// One line of columns, each cell cut to its width and the gaps after it;
// the last takes the rest of the line. No blank at its end.
template <std::size_t N>
void AppendLine(std::string& out, std::string_view indent, const std::array<Column, N>& columns,
                const std::array<std::string_view, N>& cells) {
  out += indent;
  std::size_t used = indent.size();
  for (std::size_t i = 0; i < N; ++i) {
    const bool last = i + 1 == N;
    const std::size_t width = last ? kListingWidth - used : columns[i].width;
    const std::size_t written = AppendCell(out, cells[i], width);
    if (last) break;
    out.append(width - written, ' ');
    out += kGap;
    used += width + kGap.size();
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

template <std::size_t N>
std::array<std::string_view, N> Titles(const std::array<Column, N>& columns) {
  std::array<std::string_view, N> titles;
  for (std::size_t i = 0; i < N; ++i) titles[i] = columns[i].title;
  return titles;
}

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A CSV cell: quoted when it holds a separator or a quote (no line end is
// left once printable). A cell a spreadsheet would take for a formula (a
// file named "=..." or "+...") gets a leading apostrophe, so opening the
// export runs nothing.
void AppendCsvCell(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  AppendPrintableField(out, text);
  const std::string_view cell = std::string_view(out).substr(start);
  const bool formula =
      !cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos;
  if (cell.find_first_of(";\"") == std::string_view::npos) {
    if (formula) out.insert(start, 1, '\'');
    return;
  }
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '"') out.insert(i++, 1, '"');
  out.insert(start, formula ? "\"'" : "\"");
  out += '"';
}

template <typename Cells>
void AppendCsvLine(std::string& out, const Cells& cells) {
  bool first = true;
  for (const auto& cell : cells) {
    if (!first) out += ';';
    first = false;
    AppendCsvCell(out, cell);
  }
  out += "\r\n";
}

constexpr std::array<std::string_view, 18> kCsvHeader = {
    "Id",      "Opération", "Début",   "Fin",         "Port",    "Port par id",
    "Fichier", "SHA-256",   "Type",    "Série",       "Résultat", "Raison",
    "Copie",   "Version",   "Utilisateur", "Machine", "Banc",    "Lot"};

}  // namespace

std::string FitText(const std::string& text, std::size_t width) {
  if (text.size() <= width || Width(text) <= width) return text;
  if (width == 0) return {};
  return text.substr(0, ByteOfCharacter(text, width - 1)) + std::string(kEllipsis);
}

std::string JournalTableHeader() {
  std::string table;
  AppendLine(table, "", kFirstLine, Titles(kFirstLine));
  AppendLine(table, kIndent, kSecondLine, Titles(kSecondLine));
  for (std::size_t i = 0; i < kListingWidth; ++i) table += "─";
  return table + "\n";
}

void AppendTableRows(std::string& out, const JournalRecord& r) {
  const std::string started = LocalMinute(r.started);
  const std::string outcome = OutcomeWithReason(r);
  AppendLine<5>(out, "", kFirstLine,
                {started, OperationText(r.operation), r.serial, r.setType, outcome});
  AppendLine<4>(out, kIndent, kSecondLine,
                {FileName(r.file), std::string_view(r.sha256).substr(0, 12), FileName(r.copy),
                 r.device});
  if (!r.bench.empty() || !r.lot.empty()) {
    const std::string bench = r.bench.empty() ? std::string() : "Banc : " + r.bench;
    const std::string lot =
        r.lot.empty() ? std::string() : "Lot : " + r.lot.substr(0, kShortLotLength);
    AppendLine<2>(out, kIndent, kThirdLine, {bench, lot});
  }
}

std::string JournalTableRows(const JournalRecord& record) {
  std::string rows;
  AppendTableRows(rows, record);
  return rows;
}

std::string JournalTable(const std::vector<JournalRecord>& records) {
  std::string table = JournalTableHeader();
  for (const JournalRecord& r : records) AppendTableRows(table, r);
  return table;
}

std::string JournalCsvHeader() {
  std::string header = "\xEF\xBB\xBF";
  AppendCsvLine(header, kCsvHeader);
  return header;
}

void AppendCsvRow(std::string& out, const JournalRecord& r) {
  AppendCsvLine(out, std::array<std::string_view, kCsvHeader.size()>{
                         r.id, OperationText(r.operation), r.started, r.ended, r.device,
                         r.deviceById, r.file, r.sha256, r.setType, r.serial,
                         OutcomeText(r.outcome), r.reason, r.copy, r.version, r.login, r.host,
                         r.bench, r.lot});
}

std::string JournalCsvRow(const JournalRecord& record) {
  std::string row;
  AppendCsvRow(row, record);
  return row;
}

std::string JournalCsv(const std::vector<JournalRecord>& records) {
  std::string csv = JournalCsvHeader();
  for (const JournalRecord& r : records) AppendCsvRow(csv, r);
  return csv;
}

}  // namespace px3::journal

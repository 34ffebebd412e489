/*
 * Writes a lot report or a list of journal records as an xlsx workbook and returns its bytes. Rows
 * are first built as typed values, then WorkbookWriter turns each into a cell with the matching
 * format. The writer keeps the first problem it meets: later sheets are skipped and Close returns
 * that problem instead of bytes, so the callers need no checks between steps. Sheets must all be
 * added before Close, which ends the library's workbook and reads the file back; the destructor
 * then removes the scratch folder.
 */
#include "report/report_workbook.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "journal/journal_time.h"
#include "report/report_text.h"
#include "report/xlsx_library.h"

namespace px3::report {
namespace {

// A cell's value and how the sheet keeps it.
struct Value {
  // The kind tells which field counts: text for kText and kTime, number for the three numeric
  // kinds, neither for kEmpty. A new kind needs its own case in Write.
  enum Kind { kEmpty, kText, kNumber, kDecimal, kPercent, kTime };
  Kind kind = kEmpty;
  std::string text = {};
  double number = 0;
};

// Empty text becomes an empty value, for which no cell is written at all.
Value Text(const std::string& text) {
  return text.empty() ? Value{} : Value{.kind = Value::kText, .text = text};
}
Value Number(double n) { return {.kind = Value::kNumber, .number = n}; }
// Nothing gives a blank cell and not a zero, so averages taken in the spreadsheet leave it out.
Value Decimal(std::optional<double> n) {
  return n ? Value{.kind = Value::kDecimal, .number = *n} : Value{};
}
Value Ratio(std::optional<double> n) {
  return n ? Value{.kind = Value::kPercent, .number = *n} : Value{};
}
// A journal time, shown in local time; text when it is not one.
Value Time(const std::string& iso) {
  if (iso.empty()) return {};
  // Write parses the text again and dereferences the result without a test, so a kTime value must
  // only be made from text that parsed here.
  if (!journal::ParseIsoUtc(iso)) return Text(iso);
  return {.kind = Value::kTime, .text = iso};
}

struct Column {
  std::string title;
  // In the spreadsheet's own unit, about one character of the default font.
  double width;
};

// A workbook written by libxlsxwriter into a scratch folder of its own,
// taken back as bytes; the folder goes with it.
class WorkbookWriter {
 public:
  // Prepares folder, workbook and formats. Any failure leaves a text in problem_ and returns
  // early, so the formats exist only when problem_ is empty.
  WorkbookWriter() {
    if (!WorkbookLibraryProblem().empty()) {
      problem_ = WorkbookLibraryProblem();
      return;
    }
    // The error code overload does not throw on a failed lookup; /tmp is used instead.
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : temporary) / "px3-xlsx.XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, which is why it needs a writable string and
    // why the folder's real name is read from it afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      problem_ = "dossier temporaire impossible à créer";
      return;
    }
    // Set only once the folder exists, since the destructor deletes whatever this names.
    folder_ = pattern;
    // The library's temporary files go into the same folder, so they are removed along with the
    // workbook.
    lxw_workbook_options options{.constant_memory = LXW_FALSE, .tmpdir = folder_.data(),
                                 .use_zip64 = LXW_FALSE};
    book_ = workbook_new_opt((folder_ + "/classeur.xlsx").c_str(), &options);
    if (book_ == nullptr) {
      problem_ = "classeur impossible à créer";
      return;
    }
    // Formats belong to the workbook and are freed with it, so there is nothing to release for
    // them here.
    header_ = workbook_add_format(book_);
    format_set_bold(header_);
    format_set_font_color(header_, LXW_COLOR_WHITE);
    format_set_bg_color(header_, 0x1F4E79);
    format_set_text_wrap(header_);
    format_set_align(header_, LXW_ALIGN_VERTICAL_CENTER);
    text_ = workbook_add_format(book_);
    // The "@" format marks the cell as text, so a serial such as "00123" keeps its zeros even when
    // someone edits the cell.
    format_set_num_format(text_, "@");
    time_ = workbook_add_format(book_);
    format_set_num_format(time_, "yyyy-mm-dd hh:mm:ss");
    decimal_ = workbook_add_format(book_);
    format_set_num_format(decimal_, "0.0");
    percent_ = workbook_add_format(book_);
    format_set_num_format(percent_, "0.0%");
  }
  ~WorkbookWriter() {
    // Covers a writer dropped without Close. Closing frees the library's memory but also writes
    // the file, so it has to come before the folder is removed.
    if (book_ != nullptr && !closed_) workbook_close(book_);
    if (!folder_.empty()) {
      std::error_code error;
      std::filesystem::remove_all(folder_, error);
    }
  }
  // A copy would close the same workbook and delete the same folder a second time.
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // A sheet of one table: the header, then the rows.
  void Sheet(const std::string& name, const std::vector<Column>& columns,
             const std::vector<std::vector<Value>>& rows) {
    // After a failed start book_ may be null, and after a failed sheet the first message must not
    // be overwritten.
    if (!problem_.empty()) return;
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) {
      problem_ = "feuille impossible à ajouter : " + name;
      return;
    }
    // Titles go in row 0, the row frozen below so that it stays in view while scrolling.
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      worksheet_set_column(sheet, col, col, columns[c].width, nullptr);
      worksheet_write_string(sheet, 0, col, Cleaned(columns[c].title).c_str(), header_);
    }
    worksheet_set_row(sheet, 0, 30, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // Data starts at row 1, under the titles. A short row leaves its last cells blank, and cells
    // beyond the columns are ignored.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c)
        Write(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), rows[r][c]);
    // The guard matters because size() - 1 would wrap around for an empty list. The last row is
    // rows.size() and not one less, as the titles take row 0: 12 rows fill rows 1 to 12.
    if (!columns.empty())
      worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows.size()),
                           static_cast<lxw_col_t>(columns.size() - 1));
  }

  // Call it once, after the last Sheet: book_ no longer points to a live workbook afterwards. The
  // result carries either the bytes or a problem.
  Workbook Close() {
    if (!problem_.empty()) return {.problem = problem_};
    // Set before the call because workbook_close frees the workbook even when it reports an error;
    // the destructor must not close it again.
    closed_ = true;
    if (const lxw_error error = workbook_close(book_); error != LXW_NO_ERROR)
      return {.problem = std::string("classeur non écrit : ") + lxw_strerror(error)};
    std::ifstream in(folder_ + "/classeur.xlsx", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has the fail bit set without end of file, and is reported
    // here instead of coming back as an empty workbook.
    if (!in && !in.eof()) return {.problem = "classeur illisible après son écriture"};
    return {.bytes = std::move(bytes)};
  }

 private:
  void Write(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Value& value) {
    switch (value.kind) {
      case Value::kEmpty:
        break;
      case Value::kText:
        // XML does not allow most control characters, and a zero byte would cut the C string
        // short; Cleaned turns both into "?".
        worksheet_write_string(sheet, row, col, Cleaned(value.text).c_str(), text_);
        break;
      case Value::kNumber:
        worksheet_write_number(sheet, row, col, value.number, nullptr);
        break;
      case Value::kDecimal:
        worksheet_write_number(sheet, row, col, value.number, decimal_);
        break;
      case Value::kPercent:
        worksheet_write_number(sheet, row, col, value.number, percent_);
        break;
      case Value::kTime: {
        const std::time_t when = *journal::ParseIsoUtc(value.text);
        std::tm local{};
        localtime_r(&when, &local);
        // Spreadsheet dates carry no time zone, so the local fields are stored as such. struct tm
        // counts years from 1900 and months from 0, hence the two additions.
        lxw_datetime datetime{.year = local.tm_year + 1900, .month = local.tm_mon + 1,
                              .day = local.tm_mday, .hour = local.tm_hour, .min = local.tm_min,
                              .sec = static_cast<double>(local.tm_sec)};
        worksheet_write_datetime(sheet, row, col, &datetime, time_);
        break;
      }
    }
  }

  std::string folder_;
  std::string problem_;
  lxw_workbook* book_ = nullptr;
  bool closed_ = false;
  lxw_format* header_ = nullptr;
  lxw_format* text_ = nullptr;
  lxw_format* time_ = nullptr;
  lxw_format* decimal_ = nullptr;
  lxw_format* percent_ = nullptr;
};

}  // namespace

// Produces six sheets, in the order in which they are added. An empty list still gives its sheet,
// with the titles alone.
Workbook LotReportWorkbook(const LotReport& report) {
  WorkbookWriter book;

  std::vector<Column> columns = {{"N° de série", 12}};
  for (const std::string& key : report.lot.columns) columns.push_back({key, 22});
  // These eleven titles follow the serial and the plan's columns, and must keep the same order as
  // the eleven values pushed for each row below. Sheet pairs them by position only, so a mismatch
  // shifts the data without an error.
  for (Column column : std::vector<Column>{{"État", 13},
                                           {"Fichier", 14},
                                           {"SHA-256 du fichier", 66},
                                           {"Programmé le", 20},
                                           {"Banc", 16},
                                           {"Port", 16},
                                           {"Vérification", 30},
                                           {"Essais", 8},
                                           {"Durée (s)", 10},
                                           {"Premier passage", 10},
                                           {"Sauvegarde avant", 48}})
    columns.push_back(std::move(column));
  std::vector<std::vector<Value>> rows;
  for (const SetRow& row : report.rows) {
    std::vector<Value> cells = {Text(row.set.serial)};
    // A value the row lacks is pushed as an empty one, which keeps the state and what follows
    // under their own titles.
    for (std::size_t c = 0; c < report.lot.columns.size(); ++c)
      cells.push_back(Text(c < row.set.values.size() ? row.set.values[c] : std::string{}));
    // The first-pass cell has three outcomes: "oui", "non", or blank for a set never tried, so
    // that it is not counted as a failure.
    for (Value value : {Text(std::string(fleet::StateText(row.state))), Text(row.set.file),
                        Text(row.set.sha256), Time(row.programmedAt), Text(row.bench),
                        Text(row.port), Text(row.verification), Number(row.tries),
                        Decimal(row.seconds), Text(row.tries > 0 ? (row.firstPass ? "oui" : "non") : ""),
                        Text(row.backup)})
      cells.push_back(std::move(value));
    rows.push_back(std::move(cells));
  }
  book.Sheet("Postes", columns, rows);

  const Summary& s = report.summary;
  book.Sheet("Synthèse", {{"Indicateur", 34}, {"Valeur", 12}},
             {{Text("Postes du lot"), Number(s.sets)},
              {Text("Programmés"), Number(s.programmed)},
              {Text("À reprendre"), Number(s.retry)},
              {Text("Restants"), Number(s.remaining)},
              {Text("Postes essayés"), Number(s.tried)},
              {Text("Réussis au premier essai"), Number(s.firstPass)},
              {Text("Rendement au premier passage"), Ratio(s.firstPassYield())},
              {Text("Reprises"), Number(s.retries)},
              {Text("Échecs"), Number(s.failures)},
              {Text("Plancher de la liaison par poste (s)"), Decimal(report.context.floorSeconds)}});

  // The vector is used again for each table; Sheet has already written the former rows by the time
  // it returns.
  rows.clear();
  for (const ReasonCount& reason : s.reasons) rows.push_back({Text(reason.reason), Number(reason.count)});
  book.Sheet("Échecs", {{"Raison", 80}, {"Nombre", 10}}, rows);

  rows.clear();
  for (const PortRow& port : report.ports)
    rows.push_back({Text(port.bench), Text(port.port), Number(port.programmed), Number(port.tries),
                    Number(port.failures()), Ratio(port.yield()), Decimal(port.medianSeconds)});
  book.Sheet("Ports", {{"Banc", 18}, {"Port", 18}, {"Postes programmés", 12}, {"Essais", 10},
                       {"Échecs", 10}, {"Rendement", 12}, {"Temps médian par poste (s)", 14}},
             rows);

  // One row per attempt, successes included. The result column holds "réussi" or the reason for
  // the failure.
  rows.clear();
  for (const Attempt& attempt : report.attempts)
    rows.push_back({Text(attempt.serial), Time(attempt.started), Time(attempt.ended),
                    Text(attempt.bench), Text(attempt.port),
                    Text(attempt.succeeded ? "réussi" : attempt.failure), Decimal(attempt.seconds),
                    Text(attempt.backup)});
  book.Sheet("Essais", {{"N° de série", 12}, {"Début", 20}, {"Fin", 20}, {"Banc", 16},
                        {"Port", 16}, {"Résultat", 50}, {"Durée (s)", 10},
                        {"Sauvegarde avant", 48}},
             rows);

  const Lot& lot = report.lot;
  // Joined as plain text with no HTML escaping, since Write cleans the string on its way into the
  // cell.
  std::string columnsText;
  for (const std::string& key : lot.columns) columnsText += (columnsText.empty() ? "" : ", ") + key;
  std::string places;
  for (const std::string& place : report.places) places += (places.empty() ? "" : ", ") + place;
  book.Sheet("Lot", {{"Propriété", 28}, {"Valeur", 80}},
             {{Text("Identifiant du lot"), Text(lot.id)},
              {Text("Dossier"), Text(lot.folder)},
              {Text("Modèle"), Text(lot.templateFile)},
              {Text("SHA-256 du modèle"), Text(lot.templateSha256)},
              {Text("Plan"), Text(lot.planFile)},
              {Text("SHA-256 du plan"), Text(lot.planSha256)},
              {Text("Colonnes du plan"), Text(columnsText)},
              {Text("Nombre de postes"), Number(static_cast<double>(lot.sets.size()))},
              {Text("Première programmation"), Time(report.first)},
              {Text("Dernière programmation"), Time(report.last)},
              {Text("Bancs et ports"), Text(places)},
              {Text("Version de px3"), Text(report.context.version)},
              {Text("Rapport établi le"), Time(report.context.generated)}});
  return book.Close();
}

// Works from raw records instead of a report: one row for each, in the order received, with no
// totals.
Workbook JournalWorkbook(const std::vector<journal::JournalRecord>& records) {
  WorkbookWriter book;
  std::vector<std::vector<Value>> rows;
  for (const journal::JournalRecord& r : records)
    rows.push_back({Text(r.id), Text(std::string(journal::OperationText(r.operation))),
                    Time(r.started), Time(r.ended), Text(r.device), Text(r.deviceById),
                    Text(r.file), Text(r.sha256), Text(r.setType), Text(r.serial),
                    Text(std::string(journal::OutcomeText(r.outcome))), Text(r.reason),
                    Text(r.copy), Text(r.version), Text(r.login), Text(r.host), Text(r.bench),
                    Text(r.lot)});
  // The eighteen titles match the values above by position, so a field added to the rows needs its
  // title at the same place.
  book.Sheet("Journal",
             {{"Id", 38}, {"Opération", 14}, {"Début", 20}, {"Fin", 20}, {"Port", 16},
              {"Port par id", 30}, {"Fichier", 40}, {"SHA-256", 66}, {"Type", 8},
              {"Série", 9}, {"Résultat", 22}, {"Raison", 40}, {"Copie", 40},
              {"Version", 9}, {"Utilisateur", 12}, {"Machine", 16}, {"Banc", 16},
              {"Lot", 66}},
             rows);
  return book.Close();
}

}  // namespace px3::report

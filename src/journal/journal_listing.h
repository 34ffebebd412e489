#pragma once
// The journal as `px3 journal` shows it: an aligned table of two lines a
// record within 80 columns (a third for its bench and lot), or CSV for a
// spreadsheet. Written a record at a time, as the records are read. Every
// text of a record came from outside (a file name, a bench's name, a
// server's reason): each is made printable on its way out, a control
// character shown as '?', so that none reaches a terminal or a sheet.
#include <string>
#include <vector>

#include "journal/journal_record.h"

namespace px3::journal {

inline constexpr std::size_t kListingWidth = 80;

// The table, headers first, times in local time; UTF-8.
std::string JournalTableHeader();
std::string JournalTableRows(const JournalRecord& record);
void AppendTableRows(std::string& out, const JournalRecord& record);
std::string JournalTable(const std::vector<JournalRecord>& records);

// Every field of every record, ';'-separated, UTF-8 with a byte order mark
// and CR LF line ends, as French spreadsheets open it; times in UTC.
std::string JournalCsvHeader();
std::string JournalCsvRow(const JournalRecord& record);
void AppendCsvRow(std::string& out, const JournalRecord& record);
std::string JournalCsv(const std::vector<JournalRecord>& records);

// A text cut to `width` characters (UTF-8), its end shown by "…" when cut.
std::string FitText(const std::string& text, std::size_t width);

// How many characters of a lot's id a listing shows.
inline constexpr std::size_t kShortLotLength = 12;

}  // namespace px3::journal

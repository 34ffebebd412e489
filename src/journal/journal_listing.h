#pragma once
// The journal as `px3 journal` shows it: an aligned table of two lines a
// record within 80 columns, or CSV for a spreadsheet.
#include <string>
#include <vector>

#include "journal/journal_record.h"

namespace px3::journal {

inline constexpr std::size_t kListingWidth = 80;

// The table, headers first, times in local time; UTF-8.
std::string JournalTable(const std::vector<JournalRecord>& records);

// Every field of every record, ';'-separated, UTF-8 with a byte order mark
// and CR LF line ends, as French spreadsheets open it; times in UTC.
std::string JournalCsv(const std::vector<JournalRecord>& records);

// A text cut to `width` characters (UTF-8), its end shown by "…" when cut.
std::string FitText(const std::string& text, std::size_t width);

}  // namespace px3::journal

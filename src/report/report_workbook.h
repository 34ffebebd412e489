#pragma once
// The lot report, and the journal, as typed workbooks (.xlsx, written with
// libxlsxwriter): one table a sheet, its header row frozen and its columns
// sized; serial numbers as text (their leading zeros kept), times as dates
// in local time, counts and durations as numbers, so a spreadsheet opens
// them without an import dialog and can sum and sort them.
#include <string>
#include <vector>

#include "journal/journal_record.h"
#include "report/lot_report.h"

namespace px3::report {

struct Workbook {
  std::string bytes = {};    // the .xlsx file
  std::string problem = {};  // French, when it could not be made
  bool ok() const { return problem.empty(); }
};

// Sheets "Postes", "Synthèse", "Échecs", "Ports", "Essais", "Lot".
Workbook LotReportWorkbook(const LotReport& report);

// One sheet "Journal": every field of every record, as `px3 journal --csv`.
Workbook JournalWorkbook(const std::vector<journal::JournalRecord>& records);

}  // namespace px3::report

#pragma once
// The lot report as one HTML page that holds everything it shows: its
// style sheet and its charts inline, no script, nothing fetched. In French,
// printable on A4: each section on its own pages, the lot and the page's
// number at the foot of each. Every text from the journal, the plan or
// another bench is escaped.
#include <string>

#include "report/lot_report.h"

namespace px3::report {

std::string LotReportHtml(const LotReport& report);

}  // namespace px3::report

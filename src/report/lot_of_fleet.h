#pragma once
// The lot of the report as a prepared fleet's folder describes it: its id,
// template and plan, and each set with the values its own file holds for
// the plan's columns.
#include "fleet/fleet_folder.h"
#include "report/lot_report.h"

namespace px3::report {

// The plan's columns are those plan.toml names; for a fleet prepared
// before they were kept, the fields whose values differ between its sets.
Lot LotOfFleet(const fleet::Fleet& fleet);

}  // namespace px3::report

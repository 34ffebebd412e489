#pragma once
// The channel plan as a table for a spreadsheet: one row per channel, a
// column for its number ("canal") and one per field of the channel, named
// as the field's key ends (present, emission, reception, ...), each cell
// holding the value as get prints it.
#include <optional>
#include <string>
#include <string_view>

#include "fields/csv_table.h"
#include "image/radio_config.h"

namespace px3::fields {

// The 18 channels, with a header line; ";" between cells.
std::string ChannelPlanCsv(const RadioConfig& config);

// Replaces the channel plan from a table: each row sets the fields of its
// channel that its cells give (an empty cell leaves the field as it is),
// with the screens' checks; a channel without a row becomes absent. The
// configuration changes only when the whole table is taken.
std::optional<CsvProblem> ApplyChannelPlanCsv(std::string_view bytes, RadioConfig& config);

}  // namespace px3::fields

#pragma once
// The channel plan as a table for a spreadsheet: one row per channel, a
// column for its number ("canal") and one per field of the channel, named
// as the field's key ends (present, emission, reception, ...), each cell
// holding the value as get prints it.
#include <optional>
#include <string>
#include <string_view>

#include "fields/csv_table.h"
#include "config/configuration.h"

namespace px3::fields {

// The 18 channels, with a header line; ";" between cells.
std::string ChannelPlanCsv(const RadioConfig& config);

// Replaces the channel plan from a table: each row sets the fields of its
// channel that its cells give, with the screens' checks and as px3 set
// would, each value stored as given; an empty frequency cell is no
// frequency (a channel that only receives), any other empty cell leaves its
// field as it is. A row makes its channel present when it has a frequency,
// unless its "present" cell says otherwise; a channel without a row becomes
// absent. The configuration changes only when the whole table is taken.
std::optional<CsvProblem> ApplyChannelPlanCsv(std::string_view bytes, Configuration& configuration);
// The same on a configuration alone, as over an image holding nothing else.
std::optional<CsvProblem> ApplyChannelPlanCsv(std::string_view bytes, RadioConfig& config);

}  // namespace px3::fields

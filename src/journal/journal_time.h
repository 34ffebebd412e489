#pragma once
// The journal's times: kept in UTC as ISO 8601 text ("2025-12-22T10:40:00Z"),
// which sorts as the times do; shown to the technician in local time.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace px3::journal {

std::string IsoUtc(std::time_t when);
// The moment of a journal time; nothing for a text that is not one.
std::optional<std::time_t> ParseIsoUtc(std::string_view iso);

// The start of a local day typed "AAAA-MM-JJ", in the journal's form;
// nothing for a text that is not a real date.
std::optional<std::string> LocalDayStart(std::string_view date);
// The start of the local day after the one typed: the end of a range that
// takes that day whole.
std::optional<std::string> LocalDayAfter(std::string_view date);

// "2025-12-22 11:40" for a journal time, in local time; the text as it is
// when it is not a journal time.
std::string LocalMinute(const std::string& iso);

}  // namespace px3::journal

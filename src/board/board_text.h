#pragma once
// The texts of the board: whatever came from the database (bench, port,
// lot and reason names come from other machines) made safe for an HTML
// page (the lot report's escaping), a JSON document or a metrics label,
// and times in the board's local time.
#include <optional>
#include <string>
#include <string_view>

#include "board/board_state.h"

namespace px3::board {

// In an element or a quoted attribute (report::Escaped).
std::string Html(std::string_view text);
// A JSON string, quotes included: control characters and bytes that are
// not UTF-8 shown as "?", and < > & and the line separators escaped too,
// so that it stays inert wherever it is pasted.
std::string Json(std::string_view text);
// A label value of the metrics' text format: the same "?", \ and " escaped.
std::string MetricLabel(std::string_view text);

// "10:42:05" on the day of `now`, "2026-01-05 10:42" otherwise, local time;
// "—" for none.
std::string ClockText(Seconds when, Seconds now);
// "2026-01-05T10:42:05Z", or JSON's null for none.
std::string JsonTime(Seconds when);
// "87,5 %", as the lot report writes it, or "—" for nothing.
std::string PercentText(std::optional<double> ratio);
// The first 12 characters of a lot's id, made printable.
std::string ShortId(const std::string& id);

}  // namespace px3::board

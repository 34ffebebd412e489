#pragma once
// The texts of the report's pages: HTML escaping for whatever came from
// the journal, the plan or another bench, numbers as French readers write
// them, and the journal's times in local time.
#include <optional>
#include <string>
#include <string_view>

namespace px3::report {

// The text as HTML shows it, in an element or a quoted attribute: & < > " '
// escaped, control characters and bytes that are not UTF-8 shown as "?".
std::string Escaped(std::string_view text);
// The text with control characters and bytes that are not UTF-8 shown as
// "?", nothing escaped (a workbook's cells).
std::string Cleaned(std::string_view text);

// A number with `decimals` digits after a point, whatever the locale (SVG
// coordinates).
std::string Fixed(double value, int decimals);
// The same with a decimal comma: "13,5".
std::string FrenchNumber(double value, int decimals);
// "91,7 %", or "—" for nothing.
std::string Percent(std::optional<double> ratio);
// "13,5 s", "11 s", "2 min 05 s", or "—" for nothing.
std::string Duration(std::optional<double> seconds);

// "2026-01-05 10:12:34" for a journal time, in local time; the text as it
// is when it is not a journal time.
std::string LocalTime(const std::string& iso);

// The first 12 digits of a SHA-256.
std::string ShortHash(const std::string& sha256);

}  // namespace px3::report

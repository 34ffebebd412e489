/*
 * Turns database text, times and ratios into what the page, the JSON and the metrics can hold.
 * Each output has its own escaping, so a text must go through the function of the place where it
 * is shown, and only once.
 */
#include "board/board_text.h"

#include <cstdio>
#include <ctime>

#include "journal/journal_time.h"
#include "report/report_text.h"

namespace px3::board {

std::string Html(std::string_view text) { return report::Escaped(text); }

// Gives the quotes too. No case handles control characters, so none may remain after Cleaned.
// Escaping <, > and & lets the result stand inside an HTML script.
std::string Json(std::string_view text) {
  const std::string clean = report::Cleaned(text);
  std::string out = "\"";
  out.reserve(clean.size() + 8);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    const char c = clean[i];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      case '\xE2':
        // U+2028 and U+2029 end a line in a script.
        if (clean.compare(i, 3, "\xE2\x80\xA8") == 0 || clean.compare(i, 3, "\xE2\x80\xA9") == 0) {
          out += clean[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
          // Skips the character's two other bytes; the loop steps over the first.
          i += 2;
          break;
        }
        [[fallthrough]];
      default: out += c; break;
    }
  }
  return out + "\"";
}

std::string MetricLabel(std::string_view text) {
  std::string out;
  for (const char c : report::Cleaned(text)) {
    // A quote or backslash gets a backslash before it; the caller adds the surrounding quotes.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string ClockText(Seconds when, Seconds now) {
  if (when <= 0) return "—";
  const auto local = [](Seconds at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
  };
  const std::tm at = local(when);
  const std::tm today = local(now);
  char text[64];
  // Year and day of the year must both match, in local time: today shows 14:05:09, another day
  // 2024-03-07 14:05.
  if (at.tm_year == today.tm_year && at.tm_yday == today.tm_yday)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", at.tm_hour, at.tm_min, at.tm_sec);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", at.tm_year + 1900,
                  at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min);
  return text;
}

std::string JsonTime(Seconds when) {
  return when <= 0 ? "null" : "\"" + journal::IsoUtc(static_cast<std::time_t>(when)) + "\"";
}

std::string PercentText(std::optional<double> ratio) { return report::Percent(ratio); }

std::string ShortId(const std::string& id) { return report::Cleaned(report::ShortHash(id)); }

}  // namespace px3::board

/*
 * Prepares text and numbers for display. Escaped and Cleaned share one filter that walks the
 * bytes, keeps valid UTF-8 and differs only in what it does with printable ASCII. The number
 * functions build on Fixed, which avoids the locale, and Percent and Duration add the French
 * comma, units and non-breaking spaces.
 */
#include "report/report_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "journal/journal_time.h"

namespace px3::report {
namespace {

// The length of the UTF-8 sequence at text[i], 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // C0, C1 and F5 to FF never start a valid sequence, and 80 to BF are continuation bytes, so
  // these leave the length at 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  // Must come before the continuation bytes are read: it keeps a sequence cut off at the end of
  // the text from being read past it.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // No overlong form, no surrogate, nothing past U+10FFFF.
  if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
  if (lead == 0xED && byte(i + 1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
  if (lead == 0xF4 && byte(i + 1) >= 0x90) return 0;
  // C1 controls (U+0080 to U+009F).
  if (lead == 0xC2 && byte(i + 1) < 0xA0) return 0;
  return length;
}

// The text with each ASCII character through `ascii`, UTF-8 sequences kept,
// and control characters or stray bytes as "?".
template <typename Ascii>
std::string Filtered(std::string_view text, Ascii ascii) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      out.append(length == 0 ? std::string_view("?") : text.substr(i, length));
      i += length == 0 ? 1 : length;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F)
      out += '?';
    else
      ascii(out, text[i]);
    ++i;
  }
  return out;
}

}  // namespace

std::string Escaped(std::string_view text) {
  return Filtered(text, [](std::string& out, char c) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  });
}

std::string Cleaned(std::string_view text) {
  return Filtered(text, [](std::string& out, char c) { out += c; });
}

std::string Fixed(double value, int decimals) {
  // Nothing shown as "-0.0".
  if (!std::isfinite(value) || std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A number too long for the 64 characters, such as 1e70, is shown as "0".
  if (error != std::errc{}) return "0";
  return std::string(text, end);
}

std::string FrenchNumber(double value, int decimals) {
  std::string text = Fixed(value, decimals);
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string Percent(std::optional<double> ratio) {
  if (!ratio) return "—";
  return FrenchNumber(*ratio * 100, 1) + "\u00a0%";
}

std::string Duration(std::optional<double> seconds) {
  if (!seconds) return "—";
  // Whole seconds, as the journal times them, without a decimal.
  const bool whole = *seconds == std::floor(*seconds);
  if (*seconds < 60) return FrenchNumber(*seconds, whole ? 0 : 1) + "\u00a0s";
  // Rounded before the split, so the seconds cannot read 60: 119.6 becomes 120, then "2 min 00 s".
  const long long total = std::llround(*seconds);
  const long long rest = total % 60;
  return std::to_string(total / 60) + "\u00a0min\u00a0" + (rest < 10 ? "0" : "") +
         std::to_string(rest) + "\u00a0s";
}

std::string LocalTime(const std::string& iso) {
  const std::optional<std::time_t> when = journal::ParseIsoUtc(iso);
  if (!when) return iso;
  std::tm local{};
  localtime_r(&*when, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// A shorter text, even an empty one, comes back whole.
std::string ShortHash(const std::string& sha256) { return sha256.substr(0, 12); }

}  // namespace px3::report

#include "board/board_text.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "journal/journal_time.h"

namespace px3::board {
namespace {

// The length of the UTF-8 sequence at text[i], 0 when it is not one (or a
// C1 control).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
  if (lead == 0xED && byte(i + 1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
  if (lead == 0xF4 && byte(i + 1) >= 0x90) return 0;
  if (lead == 0xC2 && byte(i + 1) < 0xA0) return 0;
  return length;
}

// The text with each ASCII character through `ascii` and each UTF-8
// sequence through `sequence`; control characters and stray bytes "?".
template <typename Ascii, typename Sequence>
std::string Filtered(std::string_view text, Ascii ascii, Sequence sequence) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      if (length == 0)
        out += '?';
      else
        sequence(out, text.substr(i, length));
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

void Append(std::string& out, std::string_view sequence) { out.append(sequence); }

}  // namespace

std::string Cleaned(std::string_view text) {
  return Filtered(text, [](std::string& out, char c) { out += c; }, Append);
}

std::string Html(std::string_view text) {
  return Filtered(
      text,
      [](std::string& out, char c) {
        switch (c) {
          case '&': out += "&amp;"; break;
          case '<': out += "&lt;"; break;
          case '>': out += "&gt;"; break;
          case '"': out += "&quot;"; break;
          case '\'': out += "&#39;"; break;
          default: out += c; break;
        }
      },
      Append);
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  out += Filtered(
      text,
      [](std::string& to, char c) {
        switch (c) {
          case '"': to += "\\\""; break;
          case '\\': to += "\\\\"; break;
          case '<': to += "\\u003c"; break;
          case '>': to += "\\u003e"; break;
          case '&': to += "\\u0026"; break;
          default: to += c; break;
        }
      },
      [](std::string& to, std::string_view sequence) {
        // U+2028 and U+2029 end a line in a script.
        if (sequence == "\xE2\x80\xA8")
          to += "\\u2028";
        else if (sequence == "\xE2\x80\xA9")
          to += "\\u2029";
        else
          to.append(sequence);
      });
  return out + "\"";
}

std::string MetricLabel(std::string_view text) {
  return Filtered(
      text,
      [](std::string& out, char c) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
      },
      Append);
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

std::string PercentText(std::optional<double> ratio) {
  if (!ratio) return "—";
  return std::to_string(static_cast<int>(std::lround(*ratio * 100))) + " %";
}

std::string ShortId(const std::string& id) { return Cleaned(id.substr(0, 12)); }

}  // namespace px3::board

/*
 * Converts between the journal's UTC text, time_t and local time. Typed days go through mktime,
 * which applies the local time zone, and come out through IsoUtc; journal times are read by
 * ParseIsoUtc and shown by LocalMinute. Digits checks the numeric fields for both parsers. Text
 * that cannot be read gives an empty optional, except in LocalMinute, which hands it back.
 */
#include "journal/journal_time.h"

#include <charconv>
#include <cstdio>

namespace px3::journal {
namespace {

std::optional<int> Digits(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // from_chars takes a leading minus sign, so "-5" would pass as a two-character field without
  // this check.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return value;
}

}  // namespace

std::string IsoUtc(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[64];
  // Zero-padded fields of fixed width are what make the texts sort as times.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::optional<std::string> LocalDayStart(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  const auto year = Digits(date.substr(0, 4));
  const auto month = Digits(date.substr(5, 2));
  const auto day = Digits(date.substr(8, 2));
  if (!year || !month || !day || *year < 1970) return std::nullopt;
  std::tm local{};
  local.tm_year = *year - 1900;
  local.tm_mon = *month - 1;
  local.tm_mday = *day;
  // Lets mktime work out whether summer time applies on that date.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  // mktime moves 31 February to March: such a date is refused.
  if (when == static_cast<std::time_t>(-1) || local.tm_year != *year - 1900 ||
      local.tm_mon != *month - 1 || local.tm_mday != *day)
    return std::nullopt;
  // Where local time is one hour ahead of UTC, "2025-12-22" gives "2025-12-21T23:00:00Z".
  return IsoUtc(when);
}

std::optional<std::string> LocalDayAfter(std::string_view date) {
  // Also guarantees that the Digits results dereferenced below hold values.
  if (!LocalDayStart(date)) return std::nullopt;
  std::tm local{};
  local.tm_year = *Digits(date.substr(0, 4)) - 1900;
  local.tm_mon = *Digits(date.substr(5, 2)) - 1;
  // Stepping the calendar day rather than adding 24 hours stays right when a clock change makes
  // the day 23 or 25 hours long.
  local.tm_mday = *Digits(date.substr(8, 2)) + 1;  // mktime carries it to the next month
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return IsoUtc(when);
}

std::optional<std::time_t> ParseIsoUtc(std::string_view iso) {
  std::tm utc{};
  if (iso.size() != 20 || iso[10] != 'T' || iso[19] != 'Z') return std::nullopt;
  const auto year = Digits(iso.substr(0, 4));
  const auto month = Digits(iso.substr(5, 2));
  const auto day = Digits(iso.substr(8, 2));
  const auto hour = Digits(iso.substr(11, 2));
  const auto minute = Digits(iso.substr(14, 2));
  const auto second = Digits(iso.substr(17, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  utc.tm_year = *year - 1900;
  utc.tm_mon = *month - 1;
  utc.tm_mday = *day;
  utc.tm_hour = *hour;
  utc.tm_min = *minute;
  utc.tm_sec = *second;
  // timegm reads the fields as UTC; mktime would shift them by the local offset.
  return timegm(&utc);
}

std::string LocalMinute(const std::string& iso) {
  const std::optional<std::time_t> parsed = ParseIsoUtc(iso);
  if (!parsed) return iso;
  const std::time_t when = *parsed;
  std::tm local{};
  localtime_r(&when, &local);
  // "AAAA-MM-JJ HH:MM", written digit by digit: a listing writes one a record.
  std::string text = "0000-00-00 00:00";
  // Fills from the last digit back: put(5, 12, 2) writes '2' at 6, then '1' at 5. The separators
  // already in the text are left alone.
  const auto put = [&text](std::size_t at, int value, int digits) {
    for (int k = digits - 1; k >= 0; --k, value /= 10)
      text[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
  };
  put(0, local.tm_year + 1900, 4);
  put(5, local.tm_mon + 1, 2);
  put(8, local.tm_mday, 2);
  put(11, local.tm_hour, 2);
  put(14, local.tm_min, 2);
  return text;
}

}  // namespace px3::journal

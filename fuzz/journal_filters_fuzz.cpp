// Arbitrary bytes as the values of `--serie` and `--depuis`, as the journal
// and the set commands take them. Whatever they are: no crash, and
//  - a serial number is taken only as exactly six ASCII digits, alike by
//    the command line and by the fleets;
//  - a day is taken only as AAAA-MM-JJ in ASCII digits, a real date of the
//    calendar from 1970 on; the moment it gives is that day's local
//    midnight (shown again as "AAAA-MM-JJ 00:00"), in the journal's UTC
//    form, 20 characters ending in Z.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/serial_number.h"
#include "fleet/fleet_prepare.h"
#include "journal/journal_time.h"

namespace px3::fuzz {

inline bool AsciiDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

inline int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

inline bool IsCalendarDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
  if (!AsciiDigits(y) || !AsciiDigits(m) || !AsciiDigits(d) || Number(y) < 1970) return false;
  const std::chrono::year_month_day day{std::chrono::year{Number(y)},
                                        std::chrono::month{static_cast<unsigned>(Number(m))},
                                        std::chrono::day{static_cast<unsigned>(Number(d))}};
  return day.ok();
}

inline bool CheckJournalFilters(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool serial = text.size() == 6 && AsciiDigits(text);
  if (cli::IsSerialNumber(text) != serial || fleet::IsSerialNumber(text) != serial) return false;
  const std::optional<std::string> since = journal::LocalDayStart(text);
  if (since.has_value() != IsCalendarDay(text)) return false;
  if (!since) return true;
  if (since->size() != 20 || (*since)[10] != 'T' || since->back() != 'Z') return false;
  return journal::LocalMinute(*since) == std::string(text) + " 00:00";
}

}  // namespace px3::fuzz

// A zone with summer time, whose changes never fall at midnight, so every
// day has a local midnight to find.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!px3::fuzz::CheckJournalFilters(data, size)) std::abort();
  return 0;
}

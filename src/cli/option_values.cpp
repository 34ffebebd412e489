/*
 * Reads an option's value as seconds and returns it in milliseconds, telling an absent option from
 * a bad value.
 */
#include "cli/option_values.h"

#include <charconv>
#include <string>

#include "cli/failure.h"

namespace px3::cli {
namespace {

std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12s" parses as 12 but stops at the "s", so it is refused.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Clock::Ms> Seconds(const ParsedArguments& parsed, std::string_view option,
                                 CommandStreams streams) {
  const auto text = parsed.Value(option);
  if (!text) return std::nullopt;
  const auto seconds = WholeNumber(*text);
  // The upper bound also keeps the product below at 86,400,000 or less.
  if (!seconds || *seconds < 1 || *seconds > 86'400) {
    Say(streams.err,
        {.what = std::string(option) + " attend un nombre de secondes de 1 à 86400"});
    return Clock::Ms{-1};
  }
  return *seconds * 1000;
}

}  // namespace px3::cli

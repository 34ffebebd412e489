#include "config/frequency.h"

#include <algorithm>

#include "config/frequency_grid.h"

namespace px3 {
namespace {

constexpr std::size_t kMaxDecimals = 4;
// Any whole part above this is out of every band; reading stops growing there
// so that a long text cannot overflow.
constexpr std::uint64_t kWholeMHzCap = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal value of digits, saturating at kWholeMHzCap; false when a
// character is not a digit.
bool ReadDigits(std::string_view digits, std::uint64_t& value) {
  value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
    value = std::min(value * 10 + static_cast<std::uint64_t>(c - '0'), kWholeMHzCap);
  }
  return true;
}

std::uint32_t PowerOfTen(std::size_t n) {
  std::uint32_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

ParsedFrequency ParseFrequency(std::string_view typed, const TypeAndCode& band) {
  std::string text(typed);
  std::replace(text.begin(), text.end(), ',', '.');

  std::string_view whole = text;
  std::string_view decimals;
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    whole = std::string_view(text).substr(0, point);
    decimals = std::string_view(text).substr(point + 1);
    if (decimals.find('.') != std::string_view::npos) return {};
    if (decimals.size() > kMaxDecimals) {
      const std::string_view beyond = decimals.substr(kMaxDecimals);
      if (beyond.find_first_not_of('0') != std::string_view::npos) return {};
      decimals = decimals.substr(0, kMaxDecimals);
    }
  }

  std::uint64_t mhz = 0;
  std::uint64_t fraction = 0;
  if (!ReadDigits(whole, mhz) || !ReadDigits(decimals, fraction)) return {};
  if (!InBand(static_cast<std::uint32_t>(mhz), band)) return {};

  ParsedFrequency result;
  // The first decimal is the 100 kHz digit; the next ones the remainder in
  // 100 Hz units.
  const std::size_t d = decimals.size();
  const auto tenths = d == 0 ? 0u : static_cast<std::uint32_t>(fraction) / PowerOfTen(d - 1);
  const auto below = d == 0 ? 0u : static_cast<std::uint32_t>(fraction) % PowerOfTen(d - 1);
  result.hundredKHz = static_cast<std::uint16_t>(mhz * 10 + tenths);
  result.remainder = static_cast<std::uint16_t>(below * PowerOfTen(kMaxDecimals - d));

  result.valid = OnGrid(result.remainder * 10u, band);
  return result;
}

std::string FrequencyText(std::uint16_t hundredKHz, std::uint16_t remainder) {
  std::string below = std::to_string(remainder);
  if (below.size() < 3) below.insert(0, 3 - below.size(), '0');
  return std::to_string(hundredKHz / 10) + "," + std::to_string(hundredKHz % 10) + below;
}

}  // namespace px3

#include "cli/config_difference.h"

#include <algorithm>

#include "cli/config_text.h"
#include "link/programmed_bytes.h"

namespace px3::cli {
namespace {

std::string Hex(std::uint8_t b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

std::string IndexText(std::size_t i) {
  return "0x" + Hex(static_cast<std::uint8_t>(i >> 8)) + Hex(static_cast<std::uint8_t>(i));
}

// Lines of section `a` and `b` that differ, position by position; true when
// any does.
bool AddSectionDifferences(const ConfigSection& a, const ConfigSection& b,
                           std::vector<std::string>& lines) {
  bool any = false;
  const std::size_t n = std::max(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string* left = i < a.lines.size() ? &a.lines[i] : nullptr;
    const std::string* right = i < b.lines.size() ? &b.lines[i] : nullptr;
    if (left && right && *left == *right) continue;
    if (!any) lines.push_back(a.title);
    any = true;
    if (left) lines.push_back("  - " + *left);
    if (right) lines.push_back("  + " + *right);
  }
  return any;
}

}  // namespace

std::vector<std::string> DifferenceLines(const EepromImage& imageA, const RadioConfig& configA,
                                         const EepromImage& imageB, const RadioConfig& configB) {
  std::vector<std::string> lines;
  const std::vector<ConfigSection> sa = ConfigurationText(configA);
  const std::vector<ConfigSection> sb = ConfigurationText(configB);
  bool fieldDiffers = false;
  for (std::size_t i = 0; i < sa.size() && i < sb.size(); ++i)
    fieldDiffers = AddSectionDifferences(sa[i], sb[i], lines) || fieldDiffers;

  // Bytes that no screen shows: outside the programmed ranges, and, when no
  // field told them apart, those inside too.
  bool header = false;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (imageA[i] == imageB[i]) continue;
    const bool programmed = IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i));
    if (programmed && fieldDiffers) continue;
    if (!header) lines.push_back("Octets sans champ affiché");
    header = true;
    lines.push_back("  " + IndexText(i) + " : " + Hex(imageA[i]) + " -> " + Hex(imageB[i]));
  }
  return lines;
}

}  // namespace px3::cli

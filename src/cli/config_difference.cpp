#include "cli/config_difference.h"

#include <algorithm>
#include <tuple>

#include "cli/config_text.h"
#include "config/configuration.h"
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

// Lines of section `a` and `b` that differ, position by position.
void AddSectionDifferences(const ConfigSection& a, const ConfigSection& b,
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
}

bool SameText(const std::vector<ConfigSection>& a, const std::vector<ConfigSection>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].title != b[i].title || a[i].lines != b[i].lines) return false;
  return true;
}

// What the screens show of an image.
std::vector<ConfigSection> TextOf(const EepromImage& image) {
  return ConfigurationText(Configuration(image).config());
}

// Whether the screens show the change of `bits` at byte `index`, from `a`
// towards `b` or back from `b`: a byte that only shows in the company of
// another (a channel's data, once the channel is present) counts as shown.
bool ChangeShows(const EepromImage& a, const std::vector<ConfigSection>& textA,
                 const EepromImage& b, const std::vector<ConfigSection>& textB, std::size_t index,
                 std::uint8_t bits) {
  for (auto [from, fromText, to] : {std::tuple{&a, &textA, &b}, std::tuple{&b, &textB, &a}}) {
    EepromImage changed = *from;
    changed[index] = static_cast<std::uint8_t>((changed[index] & ~bits) | ((*to)[index] & bits));
    if (!SameText(TextOf(changed), *fromText)) return true;
  }
  return false;
}

// A programmed byte is explained when every bit of it that differs shows
// on the screens.
bool ByteExplained(const EepromImage& a, const std::vector<ConfigSection>& textA,
                   const EepromImage& b, const std::vector<ConfigSection>& textB,
                   std::size_t index) {
  const auto differing = static_cast<std::uint8_t>(a[index] ^ b[index]);
  if (!ChangeShows(a, textA, b, textB, index, differing)) return false;
  if ((differing & (differing - 1)) == 0) return true;  // a single bit, shown
  for (int bit = 0; bit < 8; ++bit) {
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    if ((differing & mask) && !ChangeShows(a, textA, b, textB, index, mask)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> DifferenceLines(const EepromImage& imageA, const RadioConfig& configA,
                                         const EepromImage& imageB, const RadioConfig& configB) {
  std::vector<std::string> lines;
  const std::vector<ConfigSection> sa = ConfigurationText(configA);
  const std::vector<ConfigSection> sb = ConfigurationText(configB);
  for (std::size_t i = 0; i < sa.size() && i < sb.size(); ++i)
    AddSectionDifferences(sa[i], sb[i], lines);

  // Bytes that differ with nothing on the screens to say so: outside the
  // programmed ranges, and inside them those that no field shows, even
  // when other fields differ.
  bool header = false;
  for (std::size_t i = 0; i < kImageSize; ++i) {
    if (imageA[i] == imageB[i]) continue;
    const bool programmed = IsProgrammedAddress(static_cast<std::uint32_t>(kImageBaseAddress + i));
    if (programmed && ByteExplained(imageA, sa, imageB, sb, i)) continue;
    if (!header) lines.push_back("Octets différents qu'aucun champ affiché n'explique");
    header = true;
    lines.push_back("  " + IndexText(i) + " : " + Hex(imageA[i]) + " -> " + Hex(imageB[i]));
  }
  return lines;
}

}  // namespace px3::cli

#include "colours/colour_file.h"

#include "platform/files/name_case.h"
#include "platform/files/regular_file.h"

namespace px3 {
namespace {

// A colour file is 22 short lines, perhaps with a few empty ones after them;
// a longer line is not a number we wrote, and more lines are not our file.
constexpr std::size_t kLineKeep = 16;
constexpr std::size_t kLinesRead = kColourSchemeSize + 16;
// Far more than those lines can take: a larger file is not read at all.
constexpr std::uintmax_t kColourFileMaxBytes = 4096;

std::string_view Trimmed(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

std::optional<std::uint8_t> ColourNumber(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.size() > 3) return std::nullopt;
  unsigned value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

ColourScheme SchemeOf(const Palette& p) {
  const ColourSet& m = p.menuColours;
  const ColourSet& l = p.listColours;
  const HintColours& h = p.hintColours;
  const FileListColours& f = p.fileListColours;
  return {m.normalBackground,      m.normalForeground,    m.activeBackground,
          m.activeForeground,      m.firstLetterBackground, m.firstLetterForeground,
          l.normalBackground,      l.normalForeground,    l.activeBackground,
          l.activeForeground,      l.firstLetterBackground, l.firstLetterForeground,
          h.normalBackground,      h.normalForeground,    h.keyBackground,
          h.keyForeground,         f.windowBackground,    f.windowForeground,
          f.selectedBackground,    f.selectedForeground,  p.alertColours.background,
          p.alertColours.foreground};
}

void ApplyScheme(const ColourScheme& s, Palette& p) {
  p.menuColours = {s[0], s[1], s[2], s[3], s[4], s[5]};
  p.listColours = {s[6], s[7], s[8], s[9], s[10], s[11]};
  p.hintColours = {s[12], s[13], s[14], s[15]};
  p.fileListColours = {s[16], s[17], s[18], s[19]};
  p.alertColours = {s[20], s[21]};
}

std::string FormatColourText(const ColourScheme& scheme) {
  std::string text;
  for (std::uint8_t value : scheme) {
    text += std::to_string(value);
    text += "\r\n";
  }
  return text;
}

std::optional<ColourScheme> ParseColourText(std::string_view text) {
  ColourScheme scheme{};
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (count == kColourSchemeSize) {
      if (!Trimmed(line).empty()) return std::nullopt;  // more than 22 values
      continue;
    }
    const auto value = ColourNumber(line);
    if (!value) return std::nullopt;
    scheme[count++] = *value;
  }
  if (count != kColourSchemeSize) return std::nullopt;
  return scheme;
}

void LoadColours(const std::filesystem::path& directory, Palette& palette) {
  RegularFileReader file(FindNameIgnoringCase(directory, kColourFileName), kColourFileMaxBytes);
  if (!file.isOpen()) return;
  // The lines are read cut short and joined again, so the parse sees a
  // bounded text; a line as long as the cut, or any line past the few empty
  // ones that may end the file, is no colour file of ours.
  std::string text, line;
  for (std::size_t n = 0; file.ReadLine(line, kLineKeep); ++n) {
    if (n == kLinesRead || line.size() == kLineKeep) return;
    text += line;
    text += '\n';
  }
  if (file.failed()) return;
  if (const auto scheme = ParseColourText(text)) ApplyScheme(*scheme, palette);
}

}  // namespace px3

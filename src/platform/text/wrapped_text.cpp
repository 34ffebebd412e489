#include "platform/text/wrapped_text.h"

#include <algorithm>
#include <string>

namespace px3 {

std::size_t TextColumns(std::string_view utf8) {
  std::size_t columns = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

namespace {

// French puts a blank before ; : ! ? » and after «; a line never starts or
// ends at that blank. It is held as a no-break space while lines are cut.
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string HoldFrenchBlanks(std::string_view text) {
  std::string held(text);
  for (std::string_view mark : {";", ":", "!", "?", "»"})
    held = Replaced(std::move(held), " " + std::string(mark), std::string(kNoBreakSpace) + std::string(mark));
  return Replaced(std::move(held), "« ", "«" + std::string(kNoBreakSpace));
}

std::string WrappedParagraph(std::string_view text, std::size_t width, std::size_t indent);

}  // namespace

std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent) {
  // Each line of `text` is a paragraph of its own.
  if (const std::size_t lineEnd = text.find('\n'); lineEnd != std::string_view::npos)
    return Wrapped(text.substr(0, lineEnd), width, indent) +
           Wrapped(text.substr(lineEnd + 1), width, indent);
  return Replaced(WrappedParagraph(HoldFrenchBlanks(text), width, indent), kNoBreakSpace, " ");
}

namespace {

std::string WrappedParagraph(std::string_view text, std::size_t width, std::size_t indent) {
  std::string out;
  std::string line;
  bool lineHasWord = false;
  std::size_t at = 0;
  // Blanks at the start of the text are kept: they indent its first line.
  while (at < text.size() && text[at] == ' ') line += text[at++];
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // The blanks after the word: two of them (aligned columns) are kept.
    at = end;
    const std::size_t gapStart = at;
    while (at < text.size() && text[at] == ' ') ++at;
    if (lineHasWord && TextColumns(line) + TextColumns(word) > width) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line = std::string(indent, ' ');
    }
    line += word;
    lineHasWord = true;
    line += text.substr(gapStart, at - gapStart);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return out + line + "\n";
}

}  // namespace

}  // namespace px3

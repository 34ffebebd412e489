/*
 * Builds one sentence in code page 437, then fills lines greedily word by word until the width is
 * reached, and finally drops the lines that do not fit the height.
 */
#include "platform/terminal/terminal_notice.h"

#include <sstream>

#include "platform/text/cp437.h"

namespace px3 {

std::vector<std::string> SmallTerminalNotice(int needColumns, int needRows, int columns,
                                             int rows) {
  std::vector<std::string> lines;
  if (columns < 1 || rows < 1) return lines;
  const auto width = static_cast<std::size_t>(columns);

  // Converted before measuring: one byte is one column, so size() below counts columns.
  std::string text = std::string("Agrandissez le terminal à "_cp) + std::to_string(needColumns) + " x " + std::to_string(needRows) +
                     " au moins (actuellement " + std::to_string(columns) + " x " +
                     std::to_string(rows) + ").";
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    // At width 10, "Agrandissez" becomes "Agrandisse"; the rest is not carried over.
    if (word.size() > width) word.resize(width);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace px3

/*
 * Turns a journal problem into a few lines of text and shows them in an alert window cut to their
 * size. JournalAlertLines chooses the heading, shortens the file name and wraps the reason;
 * ShowJournalAlert measures the result and hands ShowAlert the corners and the joined text.
 */
#include "shell/journal_alert.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "tui/alert.h"

namespace px3 {
namespace {

constexpr std::size_t kAlertWidth = 66;
constexpr int kLeft = 6;
constexpr int kTop = 9;

}  // namespace

std::vector<std::string> JournalAlertLines(const journal::JournalProblem& problem,
                                           std::size_t width) {
  std::string heading("journal non écrit (l'opération a continué) :"_cp);
  // The flags are tested in rising priority: a later one that is set replaces the heading, so
  // reopened wins over the others.
  if (problem.sharedAway) heading = "journal partagé injoignable, noté sur ce poste :"_cp;
  if (problem.unhashed) heading = "journal sans empreinte SHA-256 (l'opération a continué) :"_cp;
  if (problem.deferred) heading = "journal occupé : enregistrement différé :"_cp;
  if (problem.reopened) heading = "journal rouvert :"_cp;
  std::vector<std::string> lines = {heading};
  std::string file = Utf8ToCp437(problem.file);
  // With width 66, an 80-character name keeps its last 63 characters behind the dots. The width
  // must be at least 3, or the unsigned subtraction wraps.
  if (file.size() > width) file = "..." + file.substr(file.size() - (width - 3));
  lines.push_back(file);
  // The reason in words, a line as full as the width allows.
  std::string line;
  const std::string reason = Utf8ToCp437(problem.reason);
  std::size_t at = 0;
  while (at < reason.size()) {
    std::size_t end = reason.find(' ', at);
    if (end == std::string::npos) end = reason.size();
    std::string word = reason.substr(at, end - at);
    at = end + 1;
    // A word too long for a line is cut, and its remainder is dropped, not carried over.
    if (word.size() > width) word.resize(width);
    // The 1 is the joining blank: at width 66, a line of 60 takes a word of 5 but not of 6.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void ShowJournalAlert(Console& console, const journal::JournalProblem& problem) {
  const std::vector<std::string> lines = JournalAlertLines(problem, kAlertWidth);
  std::size_t widest = 0;
  std::string text;
  for (const std::string& line : lines) {
    widest = std::max(widest, line.size());
    // Breaks go between lines only; one after the last would scroll a window that has just one row
    // per line.
    if (!text.empty()) text += "\r\n";
    text += " " + line;
  }
  // A blank column after the widest line: a line as wide as the window
  // would scroll it.
  ShowAlert(console, kLeft, kTop, kLeft + static_cast<int>(widest) + 1,
            kTop + static_cast<int>(lines.size()) - 1, text);
}

}  // namespace px3

#pragma once
// The alert of a journal that could not be written: the operation went on,
// and the technician learns which file and why, once.
#include <string>
#include <vector>

#include "journal/journal.h"
#include "tui/console.h"

namespace px3 {

// The alert's lines (code page 437), none longer than `width`: what
// happened, the file (its start cut when too long), the reason in words.
std::vector<std::string> JournalAlertLines(const journal::JournalProblem& problem,
                                           std::size_t width);

void ShowJournalAlert(Console& console, const journal::JournalProblem& problem);

}  // namespace px3

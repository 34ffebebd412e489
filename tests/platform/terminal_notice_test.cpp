/*
 * Checks the wording of the notice for a terminal that is too small, and that its lines stay
 * within the given columns and rows.
 */
#include "platform/terminal/terminal_notice.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace px3 {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += (s.empty() ? "" : " ") + l;
  return s;
}

TEST(TerminalNotice, AsksForTheSizeAndTellsTheCurrentOne) {
  const auto lines = SmallTerminalNotice(80, 25, 60, 20);
  // The lines are code page 437, one byte per column, so size() is the width; in UTF-8 "à" would
  // count twice.
  for (const auto& l : lines) EXPECT_LE(l.size(), 60u);
  EXPECT_EQ(Cp437ToUtf8(Joined(lines)),
            "Agrandissez le terminal à 80 x 25 au moins (actuellement 60 x 20).");
}

TEST(TerminalNotice, FitsAnyTerminalSize) {
  for (auto [columns, rows] : {std::pair{79, 25}, {20, 10}, {10, 2}, {4, 1}, {1, 1}}) {
    const auto lines = SmallTerminalNotice(80, 25, columns, rows);
    EXPECT_FALSE(lines.empty()) << columns << " x " << rows;
    EXPECT_LE(lines.size(), static_cast<std::size_t>(rows)) << columns << " x " << rows;
    for (const auto& l : lines) EXPECT_LE(l.size(), static_cast<std::size_t>(columns));
  }
  // With no cell to write in, the list is empty, not one empty line.
  EXPECT_TRUE(SmallTerminalNotice(80, 25, 0, 0).empty());
}

}  // namespace
}  // namespace px3

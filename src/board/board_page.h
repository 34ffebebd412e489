#pragma once
// The board's page, in French, from a BoardState: every lot with its
// progress bar and figures, every run of fleet program with its ports'
// live lines, the last failures. One page for a phone of 80 columns and
// for a wall display. The page holds no script and no style of its own:
// both come from /tableau.js and /tableau.css, so that the page's security
// policy can forbid any other; every text from the database is escaped.
#include <optional>
#include <string>
#include <string_view>

#include "board/board_state.h"

namespace px3::board {

// The whole page, around BoardBody.
std::string BoardPage(const BoardState& state);
// What the live updates replace: the notice of a server away, the lots,
// the benches, the failures.
std::string BoardBody(const BoardState& state);

// A page and its status: /lots/ID's, 404 for a lot unknown, 503 when its
// journal cannot be read.
struct LotPage {
  int status = 200;
  std::string html = {};
};

// A short page of its own (a refusal, a lot unknown): a title and a line.
std::string NoticePage(std::string_view title, std::string_view line);

// The style sheet and the script the page loads.
std::string_view BoardStyle();
std::string_view BoardScript();

}  // namespace px3::board

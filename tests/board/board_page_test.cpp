// The board's renderings from plain states: what other machines wrote
// stays text everywhere, and the figures the page, the JSON and the
// metrics give.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "board/board_api.h"
#include "board/board_page.h"
#include "board/board_state.h"
#include "board/board_text.h"

namespace px3::board {
namespace {

// Renders board states built by hand and checks the texts that come out as HTML, JSON and metrics.
// Hostile() gives one state full of awkward texts; the page and metrics tests render it as it
// stands or after changing a few fields, while the tests of figures and of escaping run through
// small tables of cases. Times are set relative to one fixed clock, so expected ages, ends and
// clock texts do not depend on when the tests run.
const std::string kId(64, 'a');
constexpr Seconds kNow = 1'767'600'000;  // 2026-01-05 08:00:00 UTC

// A workshop whose every text tries to become markup, a script or a
// second metric.
BoardState Hostile() {
  // Each output has its own characters to break: angle brackets, quotes and ampersand for HTML,
  // quote, backslash and newline for JSON and metric labels. The last two bytes are a control
  // character and one that can't occur in UTF-8.
  const std::string evil = "<img src=x onerror=alert(1)>\"'&\\\n}\x01\xff";
  BoardState state{.now = kNow};
  // The figures agree with each other: 4 programmed, 1 to retry and 3 remaining make the 8 sets.
  // Tests that look for 50 % done and an 80 % first-pass yield rely on them.
  state.lots.push_back({.id = kId,
                        .name = evil,
                        .sets = 8,
                        .programmed = 4,
                        .retry = 1,
                        .inProgress = 2,
                        .remaining = 3,
                        .tried = 5,
                        .firstPass = 4,
                        .first = kNow - 400});
  // The heartbeat is 60 seconds old and the run is marked silent; the page test expects that
  // heartbeat's clock time in its notice.
  state.runs.push_back({.bench = evil,
                        .lot = kId,
                        .lotName = evil,
                        .started = kNow - 500,
                        .heartbeat = kNow - 60,
                        .silent = true,
                        .ports = {{.name = evil,
                                   .stage = fleet::PortStage::kProgramming,
                                   .serial = evil,
                                   .percent = 42,
                                   .last = evil}}});
  state.failures.push_back({.when = kNow - 30,
                            .lot = kId,
                            .lotName = evil,
                            .serial = evil,
                            .bench = evil,
                            .port = evil,
                            .operation = "programmation",
                            .reason = evil});
  state.programmed.push_back({.lot = kId, .bench = evil, .port = evil, .count = 4});
  state.failed.push_back({.lot = kId, .bench = evil, .port = evil, .reason = evil, .count = 1});
  state.notes.push_back(evil);
  return state;
}

TEST(BoardPage, TextsFromTheDatabaseStayText) {
  const BoardState state = Hostile();
  for (const std::string& html : {BoardPage(state), BoardBody(state)}) {
    EXPECT_EQ(html.find("<img"), std::string::npos);
    // The words onerror=alert(1) may stay as plain text, so the search includes the raw closing
    // bracket, which escaping turns into &gt;.
    EXPECT_EQ(html.find("onerror=alert(1)>"), std::string::npos);
    EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;&quot;&#39;&amp;\\?}??"),
              std::string::npos);
    EXPECT_EQ(html.find('\x01'), std::string::npos);
    EXPECT_EQ(html.find('\xff'), std::string::npos);
    // No script or style of the page's own: its policy forbids them.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("style="), std::string::npos);
  }
  // LotJson gives an optional result; it can be dereferenced here because kId is the lot that
  // Hostile() put in the state.
  for (const std::string& json :
       {LotsJson(state), *LotJson(state, kId), BenchesJson(state)}) {
    EXPECT_EQ(json.find('<'), std::string::npos);
    // The first newline must be the last byte, so each document is one line. A raw newline from
    // one of the texts would be found earlier.
    EXPECT_EQ(json.find('\n'), json.size() - 1);
    EXPECT_NE(json.find(R"("\u003cimg src=x onerror=alert(1)\u003e\"'\u0026\\?}??")"),
              std::string::npos)
        << json;
  }
  // Each sample on one line, the label's quote and backslash escaped.
  const std::string metrics = Metrics(state);
  // Angle brackets, the single quote and the ampersand stay as they are in a label, unlike in the
  // page and the JSON.
  EXPECT_NE(metrics.find(R"(bench="<img src=x onerror=alert(1)>\"'&\\?}??")"),
            std::string::npos)
      << metrics;
  std::istringstream lines(metrics);
  // An unescaped newline would leave a line starting with the brace that follows it in the hostile
  // text, and neither prefix would match.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("# ", 0) == 0 || line.rfind("px3_", 0) == 0) << line;
}

TEST(BoardPage, WhatThePageSays) {
  BoardState state = Hostile();
  const std::string silent = BoardBody(state);
  EXPECT_NE(silent.find("sans nouvelles depuis " + ClockText(kNow - 60, kNow)),
            std::string::npos);
  EXPECT_NE(silent.find("value=\"50\""), std::string::npos);  // 4 of 8
  EXPECT_NE(silent.find("80,0\u00a0%"), std::string::npos);   // first pass: 4 of 5
  EXPECT_NE(silent.find("href=\"/lots/" + kId + "\""), std::string::npos);
  EXPECT_NE(silent.find("(2 en cours)"), std::string::npos);
  // Checked while the journal is reachable, so that finding the word further down can only come
  // from the change of state.
  EXPECT_EQ(silent.find("injoignable"), std::string::npos);
  // The same run goes from silent to ended, and its notice must change to the time of its end.
  state.runs[0].silent = false;
  state.runs[0].ended = kNow - 10;
  EXPECT_NE(BoardBody(state).find("terminé à " + ClockText(kNow - 10, kNow)), std::string::npos);
  state.reachable = false;
  state.problem = "serveur injoignable";
  const std::string away = BoardBody(state);
  EXPECT_NE(away.find("journal partagé injoignable : serveur injoignable"), std::string::npos);
  EXPECT_LT(away.find("injoignable"), away.find("class=\"lots\""));  // above everything
  EXPECT_NE(LotsJson(state).find(R"("joignable":false,"probleme":"serveur injoignable")"),
            std::string::npos);
  EXPECT_NE(Metrics(state).find("px3_journal_up 0\n"), std::string::npos);
  // This id has the right length but belongs to no lot, so no document is given.
  EXPECT_FALSE(LotJson(state, std::string(64, 'b')));
  EXPECT_NE(BoardBody(BoardState{.now = kNow}).find("aucun lot"), std::string::npos);
}

TEST(BoardPage, FiguresOfALot) {
  struct Case {
    int sets, programmed;
    Seconds first;
    int percent;
    std::optional<Seconds> end;  // after kNow
  };
  // The end is projected from the mean time per programmed set: 2 sets in 100 s is 50 s each, so
  // the 6 left need 300 s. Percentages round down: 7 of 8 is 87.5 and gives 87, and 799 of 800
  // still gives 99. No end is given with nothing programmed, nothing left, or a first time later
  // than now.
  for (const Case& c : {Case{8, 0, 0, 0, std::nullopt},
                        Case{8, 4, kNow - 100, 50, 100},
                        Case{8, 2, kNow - 100, 25, 300},
                        Case{8, 7, kNow - 700, 87, 100},
                        Case{800, 799, kNow - 799, 99, 1},
                        Case{8, 8, kNow - 100, 100, std::nullopt},
                        Case{0, 0, 0, 0, std::nullopt},
                        Case{8, 4, kNow + 50, 50, std::nullopt}}) {  // a clock behind
    const LotView lot{.sets = c.sets, .programmed = c.programmed, .first = c.first};
    EXPECT_EQ(lot.PercentDone(), c.percent) << c.programmed << "/" << c.sets;
    const std::optional<Seconds> end = ExpectedEnd(lot, kNow);
    if (c.end)
      EXPECT_EQ(end, kNow + *c.end) << c.programmed << "/" << c.sets;
    else
      EXPECT_FALSE(end) << c.programmed << "/" << c.sets;
  }
  // With no set tried there is no yield at all, rather than a zero or a division by zero.
  EXPECT_FALSE((LotView{.sets = 8}.FirstPassYield()));
  // The inner parentheses are needed: the preprocessor would otherwise take the comma between the
  // braces as one separating macro arguments.
  EXPECT_DOUBLE_EQ(*(LotView{.tried = 8, .firstPass = 6}.FirstPassYield()), 0.75);
}

TEST(BoardPage, MetricsFamiliesAreWhole) {
  BoardState state = Hostile();
  // Two runs under one bench's name give one series of each.
  state.runs.push_back(state.runs[0]);
  // No stage is given, so this port shows the default one, which the metrics name "waiting".
  state.runs.push_back({.bench = "banc2", .lot = kId, .ports = {{.name = "sim:1", .percent = 7}}});
  const std::string metrics = Metrics(state);
  std::map<std::string, int> blocks;  // each family's samples follow its TYPE line
  std::string family;
  std::istringstream lines(metrics);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("# TYPE ", 0) == 0) {
      // The prefix "# TYPE " is 7 characters long; the family's name runs from there to the next
      // space.
      family = line.substr(7, line.find(' ', 7) - 7);
      ++blocks[family];
      continue;
    }
    if (line.rfind("#", 0) == 0) continue;
    // A sample's name ends at its labels or at the space before its value. One that strays from
    // its family's block, or comes before the first TYPE line, differs from the current name.
    EXPECT_EQ(line.substr(0, line.find_first_of("{ ")), family) << line;
  }
  for (const auto& [name, count] : blocks) EXPECT_EQ(count, 1) << name;
  std::size_t silent = 0;
  // The leading newline and the brace limit matches to sample lines of exactly this name. Three
  // runs under two bench names must give 2.
  for (std::size_t at = 0; (at = metrics.find("\npx3_bench_silent{", at)) != std::string::npos; ++at)
    ++silent;
  EXPECT_EQ(silent, 2u);
  EXPECT_NE(metrics.find("px3_port_percent{bench=\"banc2\",port=\"sim:1\",stage=\"waiting\"} 7\n"),
            std::string::npos);
}

TEST(BoardText, Escapes) {
  struct Case {
    std::string_view text;
    const char* html;
    const char* json;
    const char* label;
  };
  // Bytes that can't be shown are replaced one for one: an encoded C1 control (2 bytes) and an
  // encoded surrogate (3 bytes) give five question marks. A lead byte without its continuation
  // costs only itself, so the parenthesis after it survives. U+2028 is valid and kept, but JSON
  // writes it as an escape.
  for (const Case& c : {Case{"banc é 1", "banc é 1", "\"banc é 1\"", "banc é 1"},
                        Case{"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;", R"("a\u003cb\u003e\u0026\"'")",
                             R"(a<b>&\"')"},
                        Case{"\\x\ty\x7f", "\\x?y?", R"("\\x?y?")", R"(\\x?y?)"},
                        Case{"\xc3(\xe2\x80\xa8", "?(\xe2\x80\xa8", R"("?(\u2028")", "?(\xe2\x80\xa8"},
                        Case{"\xc2\x85\xed\xa0\x80", "?????", R"("?????")", "?????"}}) {
    EXPECT_EQ(Html(c.text), c.html) << c.text;
    EXPECT_EQ(Json(c.text), c.json) << c.text;
    EXPECT_EQ(MetricLabel(c.text), c.label) << c.text;
  }
  EXPECT_EQ(ClockText(0, kNow), "—");
  // Zero stands for no time: a dash in the page's text, null in JSON.
  EXPECT_EQ(JsonTime(0), "null");
  EXPECT_EQ(JsonTime(kNow), "\"2026-01-05T08:00:00Z\"");
  EXPECT_EQ(PercentText(0.875), "87,5\u00a0%");
  EXPECT_EQ(PercentText(std::nullopt), "—");
}

}  // namespace
}  // namespace px3::board

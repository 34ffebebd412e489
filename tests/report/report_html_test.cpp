// The report's page: every outside text escaped, nothing fetched, the
// figures where a reader (and the tests of the whole program) finds them.
#include <gtest/gtest.h>

#include <regex>

#include "report/report_html.h"
#include "report/report_text.h"
#include "report/svg_charts.h"

namespace px3::report {
namespace {

// Goes into the template file name, the bench names and the place label. It holds no quote or
// ampersand, so its escaped form differs only in the angle brackets.
constexpr const char* kHostile = "<img src=x onerror=alert(1)>";

// Builds a lot of one set whose outside texts carry markup, while serial, port and figures stay
// plain so that they can be matched by value.
LotReport Hostile() {
  LotReport report;
  report.lot = {.id = "0123456789abcdef", .folder = "/a/lot\"<b>", .templateFile = kHostile,
                .columns = {"sequence.identite.tons"}};
  report.lot.sets = {{.serial = "012301", .file = "012301.PX3", .sha256 = std::string(64, 'a'),
                      .values = {"</td><script>alert(2)</script>"}}};
  report.rows = {{.set = report.lot.sets[0], .state = fleet::SetState::kProgrammed,
                  .programmedAt = "2026-01-05T10:00:11Z", .bench = kHostile, .port = "sim:1",
                  .verification = "réussie", .tries = 1, .backup = "/s/'a'.PX3",
                  .seconds = 11.0, .firstPass = true}};
  report.attempts = {{.serial = "012301", .started = "2026-01-05T10:00:00Z",
                      .ended = "2026-01-05T10:00:11Z", .bench = kHostile, .port = "sim:1",
                      .succeeded = true, .seconds = 11.0}};
  report.ports = {{.bench = kHostile, .port = "sim:1", .tries = 1, .programmed = 1,
                   .medianSeconds = 11.0}};
  report.places = {std::string(kHostile) + " sim:1"};
  // One first pass out of one set tried agrees with the 100,0 % yield that the figures test looks
  // for.
  report.summary = {.sets = 1, .programmed = 1, .tried = 1, .firstPass = 1, .failures = 2,
                    .reasons = {{"<b onmouseover=x>", 2}}};
  report.first = "2026-01-05T10:00:00Z";
  report.last = "2026-01-05T10:00:11Z";
  // The version is also written into a CSS string for the page foot, so this one holds the
  // characters that would end the string, the rule and the style sheet.
  report.context = {.generated = "2026-01-05T11:00:00Z", .version = "1.0.0\"}</style>",
                    .floorSeconds = 10.5};
  return report;
}

TEST(ReportHtml, OutsideTextIsShownAsTextAndNothingIsFetched) {
  const std::string html = LotReportHtml(Hostile());
  EXPECT_EQ(html.find(kHostile), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("<b "), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("</style>\"}"), std::string::npos);
  // One style sheet, its own; no element that loads anything.
  EXPECT_EQ(html.find("</style>"), html.rfind("</style>"));
  // The source attribute is sought with its opening quote because the escaped bench name still
  // contains src=x as plain text. The http: entry also rules out a namespace address on the inline
  // SVG.
  for (const char* loads : {"<link", "<img", "<iframe", "<object", "<embed", "@import", "url(",
                            "http:", "https:", "src=\"", "href="})
    EXPECT_EQ(html.find(loads), std::string::npos) << loads;
}

TEST(ReportHtml, FiguresWhereTheReaderLooks) {
  const std::string html = LotReportHtml(Hostile());
  EXPECT_NE(html.find("<tr data-serie=\"012301\"><td class=\"serie\">012301</td>"),
            std::string::npos);
  // The whole 64-character hash stays in the tooltip and the cell shows its first 12 characters,
  // the same cut that turns the lot id into 0123456789ab in the page foot.
  EXPECT_NE(html.find("title=\"" + std::string(64, 'a') + "\">aaaaaaaaaaaa</span>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr data-key=\"rendement\"><th>Rendement au premier passage</th>"
                      "<td class=\"num\">100,0\u00a0%</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"raison\">&lt;b onmouseover=x&gt;</td>"
                      "<td class=\"num nombre\">2</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr data-port=\"sim:1\"><td class=\"port\">sim:1</td>"), std::string::npos);
  // The foot of every printed page: the lot and the page.
  EXPECT_NE(html.find("content: \"Lot 0123456789ab \\2014  px3 1.0.0"), std::string::npos);
  EXPECT_NE(html.find("counter(page)"), std::string::npos);
  EXPECT_NE(html.find("section + section { break-before: page; }"), std::string::npos);
}

std::ptrdiff_t Count(const std::string& text, const std::string& pattern) {
  // The iterators keep a pointer to the expression, so it has to be a named object that outlives
  // them.
  const std::regex expression(pattern);
  return std::distance(std::sregex_iterator(text.begin(), text.end(), expression),
                       std::sregex_iterator());
}

TEST(ReportHtml, EveryElementClosedWithOrWithoutFailures) {
  // One set with no attempt and no failure, the case where the page has messages to show instead
  // of figures.
  LotReport empty;
  empty.lot.sets = {{.serial = "012301"}};
  empty.rows = {{.set = empty.lot.sets[0]}};
  empty.summary.sets = 1;
  for (const LotReport& report : {Hostile(), empty}) {
    const std::string html = LotReportHtml(report);
    // The character after the name must be a space or a closing bracket, so "p" does not count a
    // path element. A self-closed element would count as opened and not closed.
    for (const std::string element : {"div", "table", "section", "figure", "svg", "tr", "td", "p", "g"})
      EXPECT_EQ(Count(html, "<" + element + "[ >]"), Count(html, "</" + element + ">")) << element;
  }
  EXPECT_NE(LotReportHtml(empty).find("Aucun échec"), std::string::npos);
  EXPECT_NE(LotReportHtml(empty).find("aucun poste programmé"), std::string::npos);
}

TEST(ReportText, EscapedTable) {
  // Each byte that cannot be shown gives one question mark, so the three-byte surrogate gives
  // three. The last input is split in two literals because the hex escape would otherwise take in
  // the digits 31.
  const struct {
    std::string in, out;
  } cases[] = {
      {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&#39;"},
      {"é€😀", "é€😀"},
      {"bell\x07 esc\x1b[2J", "bell? esc?[2J"},
      {"\xff\xc3", "??"},             // not UTF-8
      {"\xc0\xaf", "??"},             // overlong
      {"\xed\xa0\x80", "???"},        // a surrogate
      {"\xc2\x9b" "31m", "??31m"},    // a C1 control
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.in;
  // Cleaning replaces control characters but leaves markup as it is; only Escaped does both.
  EXPECT_EQ(Cleaned("a<b\x1b"), "a<b?");
}

TEST(ReportText, NumbersAsFrenchReadersWriteThem) {
  EXPECT_EQ(FrenchNumber(13.46, 1), "13,5");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(Fixed(-0.01, 1), "0.0");
  EXPECT_EQ(Percent(11.0 / 12), "91,7\u00a0%");
  EXPECT_EQ(Percent(std::nullopt), "—");
  EXPECT_EQ(Duration(13.46), "13,5\u00a0s");
  EXPECT_EQ(Duration(11.0), "11\u00a0s");
  // 125.4 s is two minutes and 5.4 s: past a minute the tenths go and the seconds take two digits.
  EXPECT_EQ(Duration(125.4), "2\u00a0min\u00a005\u00a0s");
  EXPECT_EQ(LocalTime("pas une date"), "pas une date");
}

TEST(SvgCharts, StepsAndLabels) {
  EXPECT_EQ(NiceStep(10, 5), 2);
  EXPECT_EQ(NiceStep(12, 6), 2);
  // 70 / 6 is about 11.7, and the step goes up to the round value 20.
  EXPECT_EQ(NiceStep(70, 6), 20);
  EXPECT_EQ(NiceStep(0.8, 8), 0.1);
  const std::string bars = BarChart({{"<x>", 3}});
  EXPECT_NE(bars.find("&lt;x&gt;"), std::string::npos);
  EXPECT_EQ(bars.find("<x>"), std::string::npos);
  // Every set counted once in the histogram, the floor drawn.
  const std::string histogram = HistogramChart({11.2, 11.9, 12.4, 30.0}, 10.5);
  // Four values but three titles: close values share a bar, and empty classes get no title of this
  // form.
  std::regex title("postes?</title>");
  EXPECT_EQ(std::distance(std::sregex_iterator(histogram.begin(), histogram.end(), title),
                          std::sregex_iterator()),
            3);
  EXPECT_NE(histogram.find("plancher de la liaison 10,5 s"), std::string::npos);
}

}  // namespace
}  // namespace px3::report

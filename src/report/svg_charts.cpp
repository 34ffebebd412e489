/*
 * Turns plain numbers into three SVG pictures, each returned as one string of markup. Every chart
 * answers missing data with a small placeholder, then opens the svg element, scales its values to
 * picture units, appends its shapes and closes the element. The cumulative chart and the histogram
 * share one plot area and the count axis on its left, while the bar chart grows in height with its
 * rows. SVG paints in document order, so what is appended later lies on top. No state is kept
 * between calls.
 */
#include "report/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/report_text.h"

namespace px3::report {
namespace {

constexpr double kWidth = 680;
constexpr double kHeight = 250;
constexpr double kLeft = 48, kRight = 16, kTop = 22, kBottom = 40;
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kHeight - kTop - kBottom;

// Leaves the element open: the caller appends the closing tag. Only a viewBox is given, so the
// page's style decides the size shown.
std::string Open(double width, double height, const std::string& label) {
  return "<svg class=\"chart\" viewBox=\"0 0 " +
         Fixed(width, 0) + " " + Fixed(height, 0) + "\" role=\"img\" aria-label=\"" +
         Escaped(label) + "\">\n";
}

// Only `text` is escaped; `anchor` and `cls` go into the markup as they are and must be plain
// constants.
std::string Text(double x, double y, const std::string& text, const std::string& anchor,
                 const std::string& cls = "axis") {
  return "<text x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(y, 1) + "\" text-anchor=\"" + anchor +
         "\" class=\"" + cls + "\">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& cls) {
  return "<line x1=\"" + Fixed(x1, 1) + "\" y1=\"" + Fixed(y1, 1) + "\" x2=\"" + Fixed(x2, 1) +
         "\" y2=\"" + Fixed(y2, 1) + "\" class=\"" + cls + "\"/>\n";
}

// The horizontal grid and the left axis's labels, from 0 to `top`.
std::string CountAxis(double top, const std::string& title) {
  // `top` is a divisor below, so it must be above zero; both callers pass at least 1.
  std::string svg;
  // Counts are whole, so the step never falls under 1: a top of 1 would otherwise be cut at 0.2. A
  // top of 23 gives steps of 5, with the last line at 20.
  const double step = std::max(1.0, NiceStep(top, 5));
  for (double v = 0; v <= top + 1e-9; v += step) {
    // SVG's y grows downwards, hence the subtraction from the bottom of the plot.
    const double y = kTop + kPlotHeight - v / top * kPlotHeight;
    svg += Line(kLeft, y, kLeft + kPlotWidth, y, v == 0 ? "axis-line" : "grid");
    svg += Text(kLeft - 6, y + 3.5, FrenchNumber(v, 0), "end");
  }
  svg += "<text class=\"axis-title\" transform=\"translate(12 " + Fixed(kTop + kPlotHeight / 2, 1) +
         ") rotate(-90)\" text-anchor=\"middle\">" + Escaped(title) + "</text>\n";
  return svg;
}

std::string ClockText(std::time_t when, bool seconds) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  if (seconds)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
  return text;
}

std::string Empty(const std::string& what) {
  return Open(kWidth, 60, what) + Text(kWidth / 2, 34, what, "middle", "empty") + "</svg>\n";
}

}  // namespace

double NiceStep(double range, int most) {
  // Written as a negation so that NaN also ends here. The result is always above zero, and callers
  // can divide by it or loop with it.
  if (!(range > 0) || most < 1) return 1;
  const double rough = range / most;
  // For a range of 130 in at most 12 parts, the rough step is 10.83 and the power 10; 10 is too
  // small, so 20 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= rough) return factor * power;
  // Reached only when rounding in the logarithm left `power` a little too small.
  return 10 * power;
}

std::string BarChart(const std::vector<Bar>& bars) {
  if (bars.empty()) return Empty("aucun échec");
  constexpr double kRow = 34, kBarLeft = 8, kBarHeight = 12;
  const double height = kRow * static_cast<double>(bars.size()) + 8;
  // Starting at 1 avoids a division by zero when every count is zero.
  int most = 1;
  for (const Bar& bar : bars) most = std::max(most, bar.count);
  // The 60 units kept free on the right hold the count written after the longest bar.
  const double room = kWidth - kBarLeft - 60;
  std::string svg = Open(kWidth, height, "échecs par raison");
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double y = 4 + kRow * static_cast<double>(i);
    // A long reason is cut on the chart; the table beside it gives it whole.
    std::string label = bars[i].label;
    if (label.size() > 100) {
      // The limit is in bytes. Stepping back over UTF-8 continuation bytes keeps the cut from
      // splitting a character.
      std::size_t cut = 97;
      while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) --cut;
      label = label.substr(0, cut) + "…";
    }
    // The title gives the whole label as a tooltip, even where the drawn one is cut.
    svg += "<g><title>" + Escaped(bars[i].label) + "</title>\n";
    svg += Text(kBarLeft, y + 11, label, "start", "bar-label");
    // At least 2 units wide, so a tiny share still shows.
    const double width = std::max(2.0, room * bars[i].count / most);
    svg += "<rect x=\"" + Fixed(kBarLeft, 1) + "\" y=\"" + Fixed(y + 16, 1) + "\" width=\"" +
           Fixed(width, 1) + "\" height=\"" + Fixed(kBarHeight, 1) + "\" class=\"bar-failure\"/>\n";
    svg += Text(kBarLeft + width + 6, y + 26, std::to_string(bars[i].count), "start", "bar-value");
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}

std::string CumulativeChart(const std::vector<double>& doneAt, int total, std::time_t start) {
  if (doneAt.empty() || total <= 0) return Empty("aucun poste programmé");
  // `doneAt` must be in order, as its last entry is taken for the largest. The minimum of 30
  // seconds also prevents a division by zero when everything was done at 0.
  const double span = std::max(30.0, doneAt.back());
  const double top = std::max(1, total);
  const auto x = [&](double seconds) { return kLeft + seconds / span * kPlotWidth; };
  const auto y = [&](double count) { return kTop + kPlotHeight - count / top * kPlotHeight; };
  std::string svg = Open(kWidth, kHeight, "postes programmés au fil du temps");
  svg += CountAxis(top, "postes");
  // Clock times on round steps: seconds for a short run, minutes or hours
  // for a long one.
  double step = 3600;
  // The first step giving at most 7 spans wins: 400 seconds make 13.3 spans of 30 but 6.7 of 60,
  // so the step is one minute.
  for (double candidate : {10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0})
    if (span / candidate <= 7) {
      step = candidate;
      break;
    }
  // Beyond seven hours the step becomes whole hours: a run of 10 hours is marked every 2.
  if (span / step > 7) step = 3600 * std::ceil(span / 3600 / 7);
  // On round moments of the clock (local time has whole-hour offsets, and
  // whole minutes for the rest).
  const auto startSeconds = static_cast<double>(start);
  // `t` counts from the start, not from the epoch: with a start at 1000 and a step of 60, the
  // first mark is 1020, so `t` is 20.
  for (double t = std::ceil(startSeconds / step) * step - startSeconds; t <= span + 1e-9;
       t += step) {
    svg += Line(x(t), kTop + kPlotHeight, x(t), kTop + kPlotHeight + 4, "axis-line");
    // Close to the right edge the label ends at its mark, so that it does not run out of the
    // picture.
    svg += Text(x(t), kTop + kPlotHeight + 16,
                ClockText(start + static_cast<std::time_t>(t), step < 60),
                x(t) > kLeft + kPlotWidth - 24 ? "end" : "middle");
  }
  svg += Text(kLeft + kPlotWidth / 2, kHeight - 4, "heure locale", "middle", "axis-title");
  // The goal: every set of the lot.
  svg += Line(kLeft, y(total), kLeft + kPlotWidth, y(total), "goal");
  std::string points = Fixed(x(0), 1) + "," + Fixed(y(0), 1);
  // Two points at the same x, with the count before and after the set, make the vertical rise of
  // the step.
  for (std::size_t i = 0; i < doneAt.size(); ++i) {
    points += " " + Fixed(x(doneAt[i]), 1) + "," + Fixed(y(static_cast<double>(i)), 1);
    points += " " + Fixed(x(doneAt[i]), 1) + "," + Fixed(y(static_cast<double>(i + 1)), 1);
  }
  svg += "<polyline points=\"" + points + "\" class=\"cumulative\"/>\n";
  for (std::size_t i = 0; i < doneAt.size(); ++i)
    svg += "<circle cx=\"" + Fixed(x(doneAt[i]), 1) + "\" cy=\"" +
           Fixed(y(static_cast<double>(i + 1)), 1) + "\" r=\"2.2\" class=\"point\"/>\n";
  return svg + "</svg>\n";
}

// A floor of zero or less means none is known: it does not pull the range down and no line is
// drawn for it.
std::string HistogramChart(const std::vector<double>& seconds, double floor) {
  if (seconds.empty()) return Empty("aucun temps de poste mesuré");
  const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
  // Bins of a round width from below the floor to past the slowest set.
  double from = std::min(*low, floor > 0 ? floor : *low);
  double to = std::max(*high, floor);
  // The journal's times are whole seconds: no span finer than one.
  const double width = std::max(1.0, NiceStep(std::max(1.0, to - from), 12));
  // Times from 42 to 75 with a floor of 38 give a width of 5 and a range from 35 to 80. The extra
  // width at the top gives a value lying on an edge, such as 75, a bin of its own.
  from = std::floor(from / width) * width;
  to = (std::floor(to / width) + 1) * width;
  // At least eight spans, the room shared on both sides.
  for (bool below = true; (to - from) / width < 7.5; below = !below) {
    if (below && from >= width)
      from -= width;
    else
      to += width;
  }
  const auto bins = static_cast<std::size_t>(std::llround((to - from) / width));
  std::vector<int> counts(bins, 0);
  // `from` is never above the smallest time, so the index cannot be negative; the minimum holds
  // rounding at the upper edge inside the last bin.
  for (double s : seconds)
    ++counts[std::min(bins - 1, static_cast<std::size_t>((s - from) / width))];
  const double top = std::max(1, *std::max_element(counts.begin(), counts.end()));
  const auto x = [&](double s) { return kLeft + (s - from) / (to - from) * kPlotWidth; };
  const auto y = [&](double count) { return kTop + kPlotHeight - count / top * kPlotHeight; };
  std::string svg = Open(kWidth, kHeight, "temps par poste");
  svg += CountAxis(top, "postes");
  for (std::size_t b = 0; b < bins; ++b) {
    const double left = from + width * static_cast<double>(b);
    if (counts[b] > 0) {
      // One unit is taken off each side, which leaves a gap between neighbouring bars.
      svg += "<rect x=\"" + Fixed(x(left) + 1, 1) + "\" y=\"" + Fixed(y(counts[b]), 1) +
             "\" width=\"" + Fixed(x(left + width) - x(left) - 2, 1) + "\" height=\"" +
             Fixed(y(0) - y(counts[b]), 1) + "\" class=\"bar\"><title>" +
             Escaped(FrenchNumber(left, 1) + " à " + FrenchNumber(left + width, 1) + " s : " +
                     std::to_string(counts[b]) + " poste" + (counts[b] > 1 ? "s" : "")) +
             "</title></rect>\n";
    }
  }
  // Labels at most eight spans: 13 bins are labelled at every second edge.
  const double labelStep = width * std::ceil(static_cast<double>(bins) / 8);
  for (double s = from; s <= to + 1e-9; s += labelStep) {
    svg += Line(x(s), kTop + kPlotHeight, x(s), kTop + kPlotHeight + 4, "axis-line");
    svg += Text(x(s), kTop + kPlotHeight + 16, FrenchNumber(s, 0), "middle");
  }
  svg += Text(kLeft + kPlotWidth / 2, kHeight - 4, "secondes par poste (sauvegarde, "
              "programmation, vérification)", "middle", "axis-title");
  if (floor > 0) {
    // The label above the plot, where no bar hides it.
    svg += Line(x(floor), kTop - 4, x(floor), kTop + kPlotHeight, "floor");
    // In the last 30 % of the plot the label ends at the line instead of being centred on it, to
    // stay within the picture.
    svg += Text(x(floor), kTop - 7, "plancher de la liaison " + FrenchNumber(floor, 1) + " s",
                x(floor) > kLeft + kPlotWidth * 0.7 ? "end" : "middle", "floor-label");
  }
  return svg + "</svg>\n";
}

}  // namespace px3::report

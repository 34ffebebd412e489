#pragma once
// The report's charts as inline SVG, drawn from plain numbers: nothing is
// fetched and no script runs. Every label is escaped here.
#include <ctime>
#include <string>
#include <vector>

namespace px3::report {

struct Bar {
  std::string label;  // as it came (escaped when drawn)
  int count = 0;
};

// One horizontal bar a label, longest first as given, with its count.
std::string BarChart(const std::vector<Bar>& bars);

// The sets done over time: a step line from 0 at `start` to each moment of
// `doneAt` (seconds after start, in order), out of `total`; the time axis
// in local clock time.
std::string CumulativeChart(const std::vector<double>& doneAt, int total, std::time_t start);

// How many sets took each span of time (seconds), with the floor the link
// allows drawn across.
std::string HistogramChart(const std::vector<double>& seconds, double floor);

// A step of 1, 2 or 5 times a power of ten that cuts `range` into at most
// `most` parts.
double NiceStep(double range, int most);

}  // namespace px3::report

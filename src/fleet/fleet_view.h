#pragma once
// What the technician sees of a fleet being programmed: one line a port
// (port, serial, stage, percent, last result) and a summary line, each
// within 79 columns; the terminal redraws them in place, a pipe gets one
// plain line per event.
#include <string>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_run.h"

namespace px3::fleet {

inline constexpr std::size_t kViewWidth = 79;

// A port's line as its events leave it.
struct PortView {
  std::string name = {};
  PortStage stage = PortStage::kWaiting;
  std::string serial = {};
  int percent = -1;
  std::string last = {};  // the last result said

  void Apply(const PortEvent& event);
};

std::string_view StageText(PortStage stage);
std::string PortLine(const PortView& view, std::size_t nameWidth);
// "programmés 3 · à reprendre 1 · restants 16"
std::string SummaryLine(const QueueCounts& counts);
// The plain line of an event that says something: "sim:1 : ...".
std::string EventLine(const std::string& port, const PortEvent& event);

}  // namespace px3::fleet

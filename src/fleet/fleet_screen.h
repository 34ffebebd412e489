#pragma once
// The one writer of the fleet commands on the terminal: their results on
// standard output, their messages on standard error, and while a fleet is
// programmed one line a port, redrawn in place on a terminal (one plain
// line per event otherwise), with the summary below. What the shared queue
// and the journals tell from any thread is kept and shown with the next
// event, above the ports' lines.
//
// On a terminal the cursor moves go to standard error as it is (`rawErr`),
// and every text through PrintableText (port names and reasons may quote
// outside text); `err` makes its texts printable itself.
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fleet/fleet_queue.h"
#include "fleet/fleet_run.h"
#include "fleet/fleet_view.h"

namespace px3::fleet {

struct ScreenStreams {
  std::ostream& out;
  std::ostream& err;                // control characters shown as '?'
  std::ostream* rawErr = nullptr;   // standard error as it is; null: `err`
  bool terminal = false;            // standard error is a terminal
};

class FleetScreen {
 public:
  explicit FleetScreen(ScreenStreams streams);
  FleetScreen(const FleetScreen&) = delete;
  FleetScreen& operator=(const FleetScreen&) = delete;

  // Results, one line each ("100001  programmé le ...").
  std::ostream& out() { return out_; }
  // A message on its own line, as it is, or cut to the terminal's width
  // with the lines after the first indented.
  void Say(std::string_view line);
  void SayWrapped(std::string_view line);

  // Safe from any thread, and under another's lock: nothing is drawn here.
  void Post(std::string notice);

  // The ports' lines from now on, with the counts of `queue`. Called from
  // the workers one at a time.
  void Follow(const std::vector<std::string>& ports, const FleetQueue& queue);
  void Show(const PortEvent& event);
  // The summary, below the lines on a terminal.
  void End();

 private:
  void ShowNotices();
  void Redraw();
  // Raw standard error gets only printable texts; the filtered one makes
  // them so itself.
  std::string Printable(const std::string& text) const;

  std::ostream& out_;
  std::ostream& err_;
  std::ostream& linesOut_;  // the ports' lines: raw standard error on a terminal
  bool terminal_;

  std::mutex noticesMutex_;
  std::vector<std::string> notices_;

  const FleetQueue* queue_ = nullptr;
  std::vector<PortView> views_;
  std::size_t nameWidth_ = 0;
  bool drawn_ = false;
};

}  // namespace px3::fleet

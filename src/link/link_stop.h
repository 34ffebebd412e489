#pragma once
// What the link asks at each of its waits and between its lines: whether to
// stop the exchange under way. The screens ask for a stop with Esc, the
// command line on a signal, a conversation also at its deadline; the link
// ends the exchange the same way for all (linkAborted). Never blocks, and is
// asked again after each wake-up of a wait.
#include <functional>

namespace px3 {

struct LinkStop {
  std::function<bool()> stopRequested;

  // Nothing ever stops the link (benchmarks, fuzzing).
  static LinkStop Never() {
    return {[] { return false; }};
  }
};

}  // namespace px3

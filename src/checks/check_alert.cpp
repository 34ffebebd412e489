/*
 * Runs the configuration checks and shows the first failure in a framed alert that blocks until a
 * key is pressed.
 */
#include "checks/check_alert.h"

#include <algorithm>

#include "config/consistency_checks.h"
#include "platform/text/cp437.h"
#include "tui/alert.h"
#include "tui/window.h"

namespace px3 {

void ShowCheckError(Console& console, int x, int y, std::string_view line1,
                    std::string_view line2) {
  const AlertColours& colours = console.palette().alertColours;
  HintLine hint(console);
  hint.Init("Appuyez sur une touche"_cp);
  Window window(console);
  // The longer line sets the width: with x = 10, y = 10 and lines of 20 and 26 characters, the
  // window spans columns 5 to 31 and rows 12 to 13.
  const int width = static_cast<int>(std::max(line1.size(), line2.size()));
  window.Init(x - 5, y + 2, x - 5 + width, y + 3,
              {.saveUnder = true, .framed = true, .doubleLine = true}, colours.background,
              colours.foreground);
  window.SetTitle("erreur"_cp);
  window.MakeCurrent();
  console.WriteLine(line1);
  console.Write(line2);
  console.Beep();
  WaitForKeyPress(console);
  // Closed in the reverse order of opening.
  window.Done();
  hint.Done();
}

bool RunConsistencyChecks(Console& console, const RadioConfig& config) {
  const std::optional<CheckFailure> failure = FirstFailedCheck(config);
  if (failure) ShowCheckError(console, 10, 10, failure->line1, failure->line2);
  return !failure;
}

}  // namespace px3

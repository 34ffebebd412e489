#include "help/help_viewer.h"

#include "platform/text/cp437.h"
#include "platform/files/name_case.h"
#include "platform/files/regular_file.h"
#include "tui/alert.h"
#include "tui/window.h"

namespace px3 {

// The help file of the working directory, whatever its letter case (a copy
// from a FAT medium may be PX3AIDE.HLP).
std::filesystem::path HelpFilePath() { return FindNameIgnoringCase(".", kHelpFileName); }

bool HelpFileOpens() { return RegularFileReader(HelpFilePath(), kHelpFileMaxBytes).isOpen(); }

void ShowHelpLines(Console& console, int first, int last) {
  // The window holds 13 lines; a longer range would scroll it.
  if (last - first + 1 > kHelpWindowLines) last = first + kHelpWindowLines - 1;
  HelpText text;
  {
    HintLine loading(console);
    loading.Init("Chargement de l'aide"_cp);
    text = ReadHelpLines(HelpFilePath().string(), first, last);
  }
  if (!text.ok) {
    // Stopping here would throw away the configuration being edited.
    ShowAlert(console, 6, 12, 25, 12, "  aide indisponible");
    return;
  }
  const std::vector<std::string>& lines = text.lines;
  HintLine hint(console);
  hint.Init("Appuyez sur une touche"_cp);
  Window window(console);
  window.Init(20, 8, 64, 20, {.saveUnder = true, .framed = true, .doubleLine = true}, 15, 0);
  window.SetTitle("AIDE"_cp);
  // One column more to the right, so a full 45-character line does not wrap
  // onto the next row (the cursor may rest on the frame column; nothing is
  // written there).
  console.SetOutputRegion(20, 8, 65, 20);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    console.GoToXY(1, static_cast<int>(i) + 1);
    console.Write(lines[i]);
  }
  window.Activate();
  WaitForKeyPress(console);
  window.Done();
  hint.Done();
}

HelpAction MakeHelpAction(Console& console, std::vector<HelpRange> byItem) {
  return [&console, table = std::move(byItem)](int item) {
    if (item < 1 || item > static_cast<int>(table.size())) return;
    const HelpRange& r = table[static_cast<std::size_t>(item - 1)];
    if (r.first > 0) ShowHelpLines(console, r.first, r.last);
  };
}

HelpAction SingleTopicHelp(Console& console, HelpRange range) {
  return [&console, range](int) { ShowHelpLines(console, range.first, range.last); };
}

}  // namespace px3

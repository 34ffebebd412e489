#pragma once
// The screens of "Affichage": what the panel beside the menu of the two
// modes shows, and the constructions of the standard and telephone layouts.
// The menu tree opens the panel and the mode menu.
#include <string_view>

#include "area_ports/config_screens.h"
#include "image/radio_config.h"
#include "config/display_construction.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// The error window of the display screens, two rows below (x, y): t1 and t2
// in the alert colours, the alert beep, and a key to close it.
void ShowDisplayError(Console& console, int x, int y, std::string_view t1, std::string_view t2);
void ShowDisplayError(Console& console, Point at, const DisplayRefusal& refusal);

class DisplayArea : public DisplayScreens {
 public:
  DisplayArea(Console& console, EditorState& editor, RadioConfig& config)
      : console_(console), editor_(editor), config_(config), construction_(config.display) {}
  DisplayArea(const DisplayArea&) = delete;
  DisplayArea& operator=(const DisplayArea&) = delete;

  // Rewrites both layouts into the open panel (columns 53-72, rows 4-6).
  void ShowDisplay(Window& panel) override;
  // The constructions of "Mode Normal" and "Mode Téléphone"; `at` is the
  // highlighted item of the mode menu. A finished construction replaces its
  // layout and rewrites the panel.
  void BuildStandardDisplay(Point at, Window& panel) override;
  void BuildTelephoneDisplay(Point at, Window& panel) override;
  void SetChannelSymbol(int highestChannel) override;

 private:
  void ShowConstruction(Window& window, std::string_view title);
  // The standard list's item action; `at` is the item.
  bool StandardChoice(int item, Point at, Window& window);
  bool TelephoneChoice(int item, Point at, Window& window);
  // The length of the channel symbol, from the digits that the channels need.
  void ChooseChannelLength(Point at);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  DisplayConstruction construction_;
};

}  // namespace px3

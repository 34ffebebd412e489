#pragma once
// The functionality screens: the main screen with its panel and menu of 15
// switches, the scanning screen behind "Scanning" / "OUI" and the
// call-control ("secrets") screen with its presets and advanced items.
// Every value changes through the value entry dialogs, and the panel of the
// screen is written anew after each change.
#include <functional>
#include <string>
#include <vector>

#include "image/area_functionalities.h"
#include "radio/text_panel.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"

namespace px3 {

// Inner areas of the three panels.
inline constexpr Rect kFunctionalitiesPanel{44, 3, 79, 17};
inline constexpr Rect kScanningPanel{42, 7, 78, 13};
inline constexpr Rect kCallControlPanel{41, 6, 78, 11};

class FunctionalityScreens {
 public:
  FunctionalityScreens(Console& console, EditorState& editor, Functionalities& values);

  // The main screen, opened from the configuration menu whose highlighted
  // item ("Fonctionnalités") is at (x, y): the panel, then the menu of the 15
  // items at (x - 2, y + 2). Returns when the menu is left with Esc; the panel
  // is closed then.
  void Run(int x, int y);

  // Write the open panel of each screen anew from the fields.
  void ShowFunctionalities();
  void ShowScanning();
  void ShowCallControl();

 private:
  bool MainItem(Menu& menu, int item);
  bool ScanningChoice(Menu& list, int item);
  void RunScanning(Point yes);
  bool ScanningItem(Menu& menu, int item);
  void RunCallControl(Point secrets);
  bool CallControlItem(Menu& menu, int item);
  bool PresetItem(int item);
  bool AdvancedItem(Menu& menu, int item);
  bool CallBackChoice(Menu& list, int item);

  // A yes/no question at (x, y) whose answer goes into flag.
  void AskSwitch(int x, int y, bool& flag);
  // An option list at (x, y) in the menu colours, run until it closes; its
  // action is given the list, to open what follows next to its item.
  using ListAction = std::function<bool(Menu& list, int item)>;
  void OptionList(int x, int y, std::vector<std::string> items, const ListAction& action,
                  HelpAction help);

  Console& console_;
  EditorState& editor_;
  Functionalities& values_;
  TextPanel mainPanel_;
  TextPanel scanningPanel_;
  TextPanel callControlPanel_;
};

}  // namespace px3

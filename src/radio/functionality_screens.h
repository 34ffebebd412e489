#pragma once
// The functionality screens: what the main panel beside the menu of 15
// switches shows and what each of its items does, the scanning screen
// behind "Scanning" / "OUI" and the call-control ("secrets") screen with its
// presets and advanced items. The menu tree opens the main panel and menu.
// Every value changes through the value entry dialogs, and the panel of the
// screen is written anew after each change.
#include <functional>
#include <string>
#include <vector>

#include "area_ports/config_screens.h"
#include "image/area_functionalities.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

// Inner areas of the scanning and call-control panels.
inline constexpr Rect kScanningPanel{42, 7, 78, 13};
inline constexpr Rect kCallControlPanel{41, 6, 78, 11};

class FunctionalityArea : public FunctionalityScreens {
 public:
  FunctionalityArea(Console& console, EditorState& editor, Functionalities& values);
  FunctionalityArea(const FunctionalityArea&) = delete;
  FunctionalityArea& operator=(const FunctionalityArea&) = delete;

  // Writes the 15 lines into the open main panel.
  void ShowFunctionalities(Window& panel) override;
  // The item action of the 15-item menu, `at` being its highlighted item and
  // `panel` the main panel. Always false: the menu stays open.
  bool FunctionalityAction(int item, Point at, Window& panel) override;

 private:
  using ListAction = std::function<bool(Menu& list, int item)>;

  bool ScanningChoice(int choice, Point yes, Window& panel);
  void RunScanning(Point yes);
  bool ScanningItem(int item, Point at, Window& panel);
  void RunCallControl(Point secrets);
  bool CallControlItem(int item, Point at, Window& panel);
  bool PresetItem(int item, Window& panel);
  bool AdvancedItem(int item, Point at, Window& panel);
  bool CallBackChoice(int choice, Point yes, Window& panel);
  // Write the scanning and the call-control panels anew.
  void ShowScanning(Window& panel);
  void ShowCallControl(Window& panel);

  // A yes/no question at (x, y) whose answer goes into flag.
  void AskSwitch(int x, int y, bool& flag);
  // An option list at (x, y) in the menu colours, run until it closes; its
  // action is given the list, to open what follows next to its item.
  void OptionList(int x, int y, std::vector<std::string> items, const ListAction& action,
                  HelpAction help);
  // The short "OUI" / "NON" list at (x, y), without help, run until it closes.
  void YesNoList(int x, int y, const ListAction& action);

  Console& console_;
  EditorState& editor_;
  Functionalities& values_;
};

}  // namespace px3

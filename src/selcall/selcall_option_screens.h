#pragma once
// The selective-call option screens of "Appel Sélectif": the presence
// panel, the "Fonctionnalités" switches with the fleet window and the
// transfer rule, the memorisation flags and the nine abbreviated numbers.
// The menu tree opens the panels and the menus; every value changes through
// the value entry dialogs and the panel is written anew after each change.
#include <functional>
#include <string>
#include <vector>

#include "image/radio_config.h"
#include "area_ports/config_screens.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

// Inner area of the fleet window.
inline constexpr Rect kFleetWindow{52, 12, 74, 23};

class SelectiveCallArea : public SelectiveCallScreens {
 public:
  SelectiveCallArea(Console& console, EditorState& editor, RadioConfig& config);
  SelectiveCallArea(const SelectiveCallArea&) = delete;
  SelectiveCallArea& operator=(const SelectiveCallArea&) = delete;

  void ShowSelectiveCallPresence(Window& panel) override;
  void ShowSelectiveCallOptions(Window& panel) override;
  bool SelectiveCallOptionAction(int item, Point at, Window& panel) override;
  void ShowCallMemory(Window& panel) override;
  bool CallMemoryAction(int item, Point at, Window& panel) override;
  // Also decides, number by number, which ones are defined.
  void ShowAbbreviatedNumbers(Window& panel) override;
  bool AbbreviatedNumberAction(int item, Point at, Window& panel) override;

  // The number 1..9 the "Numéro n" list last chose.
  int currentAbbreviatedNumber() const { return currentAbbreviatedNumber_; }

 private:
  using ListAction = std::function<bool(Menu& list, int item)>;

  bool FleetsChoice(int choice, Point yes, Window& panel);
  void RunFleets(Point yes);
  bool FleetItem(int item, Point at, Window& fleets);
  void AskTransfer(Point at);
  bool NumberChoice(int choice, Point at, Window& panel);
  bool NumberEdit(int item, Point at, Window& panel);
  AbbreviatedNumber& CurrentNumber();

  void AskSwitch(int x, int y, bool& flag);
  // An option list at (x, y) in the menu colours, run until it closes.
  void OptionList(int x, int y, std::vector<std::string> items, const ListAction& action,
                  HelpAction help);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  int currentAbbreviatedNumber_ = 1;
};

}  // namespace px3

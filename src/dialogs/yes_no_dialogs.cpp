/*
 * Shows the yes/no list and applies its result to a flag.
 */
#include "dialogs/yes_no_dialogs.h"

#include "tui/menu.h"

namespace px3 {

// The order matters: AskYesNo returns the item number unchanged, so "OUI" must stay first to match
// kChoseYes.
std::vector<std::string> YesNoItems() { return {"OUI", "NON"}; }

int AskYesNo(Console& console, int x, int y) {
  int choice = kChoseNothing;
  SimpleMenu menu(console);
  menu.Init(
      x, y, YesNoItems(),
      [&choice](int item) {
        choice = item;
        return true;
      },
      console.palette().listColours);
  return choice;
}

void ApplyYesNo(int choice, bool& flag) {
  if (choice == kChoseYes) flag = true;
  else if (choice == kChoseNo) flag = false;
}

}  // namespace px3

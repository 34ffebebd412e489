// The "Appel Sélectif" branch: presence of selective calls, the selective-
// call menu and the choice between advanced and simplified programming.
#include "help/help_topics.h"
#include "shell/config_tree.h"
#include "shell/config_tree_items.h"

namespace px3 {

// Answers the presence question asked at depth 1. "Yes" stores the answer and goes on to the
// selective-call menu; "no" stores it and returns true, the one case here that does.
bool ConfigTree::SelectiveCallPresenceAction(int item) {
  const Point at = ItemAt(1);
  // Both answers redraw the panel with the same fill that opened it.
  const PanelFill showPresence =
      Fill(&SelectiveCallScreens::ShowSelectiveCallPresence, screens_.selectiveCalls);
  if (item == 1) {
    // Stored before the redraw so that the panel is filled from the new answer, and before the
    // submenu so that its screens see selective calls as present.
    config_.selcall.selectiveCallsPresent = true;
    RedrawPanel(1, showPresence);
    RunMenu(
        2, at.X - 5, at.Y + 2, config_items::SelectiveCall(),
        [this](int i) { return SelectiveCallMenuAction(i); },
        MakeHelpAction(console_, help::kSelectiveCallMenu));
    return false;
  }
  if (item == 2) {
    // Only the flag is cleared here; the other selective-call settings keep their values.
    config_.selcall.selectiveCallsPresent = false;
    RedrawPanel(1, showPresence);
    return true;
  }
  return false;
}

// Runs from the depth 2 menu, so positions come from ItemAt(2) and whatever opens next is at depth
// 3. Items 1, 3 and 4 edit values shown in a panel beside them; item 2 only leads to another menu
// and opens none.
bool ConfigTree::SelectiveCallMenuAction(int item) {
  const auto [x, y] = ItemAt(2);
  SelectiveCallScreens& area = screens_.selectiveCalls;
  switch (item) {
    case 1:
      RunMenuWithPanel(3, {39, 3, 79, 18},
                       Fill(&SelectiveCallScreens::ShowSelectiveCallOptions, area), x - 2, y + 2,
                       config_items::SelectiveCallOptions(),
                       Leaf(3, 3, Act(&SelectiveCallScreens::SelectiveCallOptionAction, area)),
                       MakeHelpAction(console_, help::kSelectiveCallOptionsMenu));
      break;
    case 2:
      RunMenu(
          3, x + 3, y + 2, config_items::Programming(),
          [this](int i) { return ProgrammingMenuAction(i); },
          MakeHelpAction(console_, help::kProgrammingMenu));
      break;
    case 3:
      RunMenuWithPanel(3, {34, 3, 79, 10}, Fill(&SelectiveCallScreens::ShowCallMemory, area), x + 2,
                       y + 2, config_items::CallMemory(),
                       Leaf(3, 3, Act(&SelectiveCallScreens::CallMemoryAction, area)),
                       MakeHelpAction(console_, help::kCallMemoryMenu));
      break;
    case 4:
      // The nine numbers open to the right of the item and start above it: with the item at row
      // 10, the list begins at row 7.
      RunMenuWithPanel(3, {30, 3, 79, 12},
                       Fill(&SelectiveCallScreens::ShowAbbreviatedNumbers, area), x + 15, y - 3,
                       config_items::AbbreviatedNumbers(),
                       Leaf(3, 3, Act(&SelectiveCallScreens::AbbreviatedNumberAction, area)),
                       SingleTopicHelp(console_, help::kAbbreviatedNumberMenu));
      break;
    default:
      break;
  }
  return false;
}

// Both choices end in the same sequences menu at depth 4, and the mode captured in the action is
// what tells them apart further down.
bool ConfigTree::ProgrammingMenuAction(int item) {
  const auto [x, y] = ItemAt(3);
  if (item == 1) {
    RunMenu(
        4, x - 5, y + 4, config_items::Sequences(),
        [this](int i) { return SequencesMenuAction(ProgrammingKind::kAdvanced, i); },
        MakeHelpAction(console_, help::kSequencesMenu));
  } else if (item == 2) {
    ToneStandardScreens& standards = screens_.toneStandards;
    // The standard panel is open only while the standard is chosen.
    WithPanel(4, {50, 3, 79, 4}, Fill(&ToneStandardScreens::ShowStandard, standards),
              [&](Window& panel) {
                // The position was read from the depth 3 menu, which is still open beneath the
                // panel.
                standards.ChooseStandard({x, y}, panel);
              });
    // Tested once the panel is closed. If the choice is still pending, no pattern is written and
    // the sequences menu does not open, which leaves the user in the programming menu.
    if (!standards.StandardChoicePending()) {
      // Written before the menu opens, so the simplified screens start from a pattern that belongs
      // to the standard just chosen.
      standards.WriteStateEmissionPattern();
      RunMenu(
          4, x - 5, y + 2, config_items::Sequences(),
          [this](int i) { return SequencesMenuAction(ProgrammingKind::kSimplified, i); },
          MakeHelpAction(console_, help::kSequencesMenu));
    }
  }
  return false;
}

}  // namespace px3

/*
 * Runs the items of the functionality menu: each one changes a field of values_, or opens a list
 * that does, and the panel is rewritten from values_ afterwards. OptionList and YesNoList are the
 * common way to open a nested list; they pass the open menu to the action, which can then place a
 * further list beside the highlighted item. An action returns true to close its list and false to
 * keep it open. Scanning and call control go on to screens of their own.
 */
#include "radio/functionality_screens.h"

#include "platform/text/cp437.h"
#include "radio/functionality_help.h"
#include "config/functionality_texts.h"
#include "radio/panel_lines.h"
#include "dialogs/value_dialogs.h"

namespace px3 {
namespace {

// Items of the main menu.
enum MainItemNumber {
  // Numbered from 1 in menu order, up to 15 for the last; inserting an item shifts all those after
  // it.
  kScanning = 1,
  kPreferredChannel,
  kAntiBabbleTempo,
  kRearRemoteControl,
  kRamSave,
  kOnOffMode,
  kCarrierOverride,
  kBeepDuringSequences,
  kComByOc,
  kEndComByHpKey,
  kOpenNumbering,
  kComAfterRinging,
  kRogerBip,
  kSecrets,
  kOptionKeyInCom,
};

}  // namespace

FunctionalityArea::FunctionalityArea(Console& console, EditorState& editor,
                                         Functionalities& values)
    : console_(console), editor_(editor), values_(values) {}

void FunctionalityArea::ShowFunctionalities(Window& panel) {
  WritePanelLines(console_, panel, FunctionalitiesLines(values_));
}
void FunctionalityArea::ShowScanning(Window& panel) {
  WritePanelLines(console_, panel, ScanningLines(values_));
}
void FunctionalityArea::ShowCallControl(Window& panel) {
  WritePanelLines(console_, panel, CallControlLines(values_));
}

// Does not redraw; the caller rewrites whichever panel shows the flag.
void FunctionalityArea::AskSwitch(int x, int y, bool& flag) {
  ApplyYesNo(AskYesNo(console_, x, y), flag);
}

void FunctionalityArea::OptionList(int x, int y, std::vector<std::string> items,
                                     const ListAction& action, HelpAction help) {
  OptionMenu list(console_);
  // The action and the list are captured by reference, which holds because the list runs to its
  // end inside Init while both are still alive.
  list.Init(
      x, y, std::move(items), [&list, &action](int item) { return action(list, item); },
      std::move(help), console_.palette().menuColours);
}

void FunctionalityArea::YesNoList(int x, int y, const ListAction& action) {
  SimpleMenu list(console_);
  list.Init(
      x, y, YesNoItems(), [&list, &action](int item) { return action(list, item); },
      console_.palette().menuColours);
}

bool FunctionalityArea::FunctionalityAction(int item, Point at, Window& panel) {
  const auto [x, y] = at;
  Functionalities& f = values_;
  // A numbered choice list: item k stores k, the panel follows, the list closes.
  const auto choose = [this, &panel](std::uint8_t& field) {
    // The inner function outlives the call to choose, so it captures the field of values_ and the
    // panel, and no local of choose. Choosing the second item stores 2 in that field.
    return [this, &panel, &field](Menu&, int k) {
      field = static_cast<std::uint8_t>(k);
      ShowFunctionalities(panel);
      return true;
    };
  };
  switch (item) {
    case kScanning:
      YesNoList(x + 3, y + 2, [this, &panel](Menu& list, int choice) {
        return ScanningChoice(choice, list.ItemPosition(), panel);
      });
      return false;
    case kPreferredChannel:
      AskNumber(console_, editor_, x + 5, y, "nouveau numéro de canal"_cp, "1", "18",
                f.preferredChannel);
      break;
    case kAntiBabbleTempo:
      AskNumberWithUnit(console_, editor_, x, y, "Nouvelle durée de la tempo."_cp, true, "0", "255",
                        0, 255, f.antiBabbleTempo);
      break;
    case kRearRemoteControl:
      // The chosen action has already redrawn the panel, so list items like this one return
      // without reaching the common redraw.
      OptionList(x + 15, y + 2, RearRemoteControlItems(), choose(f.rearRemoteControl),
                 MakeHelpAction(console_, help::kRearRemoteControlList));
      return false;
    case kRamSave: AskSwitch(x + 25, y + 2, f.ramSave); break;
    case kOnOffMode:
      OptionList(x + 15, y + 2, OnOffModeItems(), choose(f.onOffMode),
                 MakeHelpAction(console_, help::kOnOffModeList));
      return false;
    case kCarrierOverride: AskSwitch(x + 25, y + 2, f.carrierOverride); break;
    case kBeepDuringSequences: AskSwitch(x + 25, y + 2, f.beepDuringSequences); break;
    case kComByOc: AskSwitch(x + 25, y + 2, f.comByOc); break;
    case kEndComByHpKey: AskSwitch(x + 25, y + 2, f.endComByHpKey); break;
    case kOpenNumbering: AskSwitch(x + 25, y + 2, f.openNumbering); break;
    case kComAfterRinging: AskSwitch(x + 25, y + 1, f.comAfterRinging); break;
    case kRogerBip: AskSwitch(x + 25, y - 2, f.rogerBip); break;
    // Call control has a panel of its own and redraws that one, so this panel is left alone.
    case kSecrets: RunCallControl(at); return false;
    case kOptionKeyInCom: AskSwitch(x + 25, y - 2, f.optionKeyInCom); break;
    default: return false;
  }
  // Reached by the items that asked for a number or a switch; the menu stays open after it.
  ShowFunctionalities(panel);
  return false;
}

// The answer is stored and shown before the scanning screens open. "NON" only clears
// scanningEnabled and closes the question; after "OUI" the question is still open when RunScanning
// returns.
bool FunctionalityArea::ScanningChoice(int choice, Point yes, Window& panel) {
  values_.scanningEnabled = choice == kChoseYes;
  ShowFunctionalities(panel);
  if (choice != kChoseYes) return true;
  RunScanning(yes);
  return false;
}

}  // namespace px3

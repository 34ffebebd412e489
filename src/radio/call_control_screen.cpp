// The call-control ("secrets") screen: how the audio opens and when the set
// enters and leaves a call, set at once by a preset or item by item.
#include <array>

#include "platform/text/cp437.h"
#include "radio/functionality_help.h"
#include "radio/functionality_screens.h"
#include "config/functionality_texts.h"
#include "radio/panel_lines.h"
#include "dialogs/value_dialogs.h"

namespace px3 {
namespace {

enum CallControlItemNumber { kSimplified = 1, kAdvanced };

enum AdvancedItemNumber {
  kPttInStandby = 1,
  kAfControl,
  kEndComBySequence,
  kComAfterIndividualCall,
  kCallBack,
};

// Number of the list item that makes decoding mandatory; CallBackChoice takes another item as "not
// mandatory".
constexpr int kDecodingRequiredItem = 1;

// The six fields a preset sets.
struct SecretPreset {
  // The rows of kPresets fill these fields by position. Five of the six are bool, so swapping two
  // of those here still compiles but changes what the presets store.
  bool pttInStandby;
  std::uint8_t afControl;
  bool callBack;
  bool endComBySequence;
  bool comAfterIndividualCall;
  bool decodingRequiredForCom;
};

// "Secret 1 avec RA", "Secret 1 sans RA", "Secret 2 avec RA", "Secret 2 sans RA", "Secret 3"
constexpr std::array<SecretPreset, 5> kPresets = {{
    {false, 2, true, false, true, false},
    {false, 2, false, false, true, false},
    {false, 2, true, true, false, false},
    {false, 2, false, true, false, false},
    {false, 2, true, true, true, true},
}};

}  // namespace

// The panel stays open under the whole menu, because the nested lists hold it by reference and
// rewrite it after each change. Done() therefore comes only after OptionList has returned.
void FunctionalityArea::RunCallControl(Point secrets) {
  Window panel(console_);
  OpenInfoPanel(panel, kCallControlPanel);
  ShowCallControl(panel);
  OptionList(
      secrets.X + 15, secrets.Y - 2, SecretsMenuItems(),
      [this, &panel](Menu& menu, int item) {
        return CallControlItem(item, menu.ItemPosition(), panel);
      },
      MakeHelpAction(console_, help::kSecretsMenu));
  panel.Done();
}

// Opens the preset list or the item-by-item list next to the chosen line. The result false keeps
// the secrets menu open once that list has closed, so both ways can be used in turn.
bool FunctionalityArea::CallControlItem(int item, Point at, Window& panel) {
  const auto [x, y] = at;
  if (item == kSimplified) {
    OptionList(
        x + 5, y - 2, SecretPresetItems(),
        [this, &panel](Menu&, int k) { return PresetItem(k, panel); },
        MakeHelpAction(console_, help::kSecretPresetList));
  } else if (item == kAdvanced) {
    OptionList(
        x + 5, y - 2, AdvancedSecretItems(),
        [this, &panel](Menu& list, int k) { return AdvancedItem(k, list.ItemPosition(), panel); },
        MakeHelpAction(console_, help::kAdvancedSecretsList));
  }
  return false;
}

// Items count from 1 and the table from 0: item 4 takes kPresets[3], which clears callBack and
// sets endComBySequence. Just the six preset fields are overwritten. A number outside the table
// changes nothing and leaves the list open; a valid one closes it.
bool FunctionalityArea::PresetItem(int item, Window& panel) {
  if (item < 1 || item > static_cast<int>(kPresets.size())) return false;
  const SecretPreset& p = kPresets[static_cast<std::size_t>(item - 1)];
  Functionalities& f = values_;
  f.pttInStandby = p.pttInStandby;
  f.afControl = p.afControl;
  f.callBack = p.callBack;
  f.endComBySequence = p.endComBySequence;
  f.comAfterIndividualCall = p.comAfterIndividualCall;
  f.decodingRequiredForCom = p.decodingRequiredForCom;
  ShowCallControl(panel);
  return true;
}

// The yes/no items break out of the switch to the common redraw. The two items that open a list
// return early, since the actions of those lists redraw the panel themselves.
bool FunctionalityArea::AdvancedItem(int item, Point at, Window& panel) {
  const auto [x, y] = at;
  Functionalities& f = values_;
  switch (item) {
    case kPttInStandby: AskSwitch(x + 25, y + 2, f.pttInStandby); break;
    case kAfControl:
      OptionList(
          x + 25, y + 1, AfControlItems(),
          [this, &panel](Menu&, int k) {
            // The item number itself is the stored value: the second item stores 2, which is also
            // what every preset sets.
            values_.afControl = static_cast<std::uint8_t>(k);
            ShowCallControl(panel);
            return true;
          },
          MakeHelpAction(console_, help::kAfControlList));
      return false;
    case kEndComBySequence: AskSwitch(x + 25, y - 1, f.endComBySequence); break;
    case kComAfterIndividualCall: AskSwitch(x + 25, y - 1, f.comAfterIndividualCall); break;
    case kCallBack:
      YesNoList(x + 19, y - 2, [this, &panel](Menu& yesNo, int choice) {
        return CallBackChoice(choice, yesNo.ItemPosition(), panel);
      });
      return false;
    default: return false;
  }
  ShowCallControl(panel);
  return false;
}

// Stores the answer before anything else is asked. "NON" closes the list and leaves
// decodingRequiredForCom as it was; "OUI" goes on to the decoding list, and the question is still
// open when that one closes.
bool FunctionalityArea::CallBackChoice(int choice, Point yes, Window& panel) {
  values_.callBack = choice == kChoseYes;
  ShowCallControl(panel);
  if (choice != kChoseYes) return true;
  OptionList(
      yes.X + 3, yes.Y + 2, DecodingItems(),
      [this, &panel](Menu&, int k) {
        values_.decodingRequiredForCom = k == kDecodingRequiredItem;
        ShowCallControl(panel);
        return true;
      },
      SingleTopicHelp(console_, help::kDecodingList));
  return false;
}

}  // namespace px3

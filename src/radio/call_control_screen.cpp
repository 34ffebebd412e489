// The call-control ("secrets") screen: how the audio opens and when the set
// enters and leaves a call, set at once by a preset or item by item.
#include <array>

#include "platform/cp437.h"
#include "radio/functionality_help.h"
#include "radio/functionality_screens.h"
#include "radio/functionality_texts.h"
#include "selcall/value_dialogs.h"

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

constexpr int kDecodingRequiredItem = 1;

// The six fields a preset sets.
struct SecretPreset {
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

void FunctionalityScreens::RunCallControl(Point secrets) {
  callControlPanel_.Open(kCallControlPanel);
  ShowCallControl();
  OptionList(
      secrets.X + 15, secrets.Y - 2, SecretsMenuItems(),
      [this](Menu& menu, int item) { return CallControlItem(menu, item); },
      MakeHelpAction(console_, help::kSecretsMenu));
  callControlPanel_.Done();
}

bool FunctionalityScreens::CallControlItem(Menu& menu, int item) {
  const auto [x, y] = menu.ItemPosition();
  if (item == kSimplified) {
    OptionList(
        x + 5, y - 2, SecretPresetItems(), [this](Menu&, int k) { return PresetItem(k); },
        MakeHelpAction(console_, help::kSecretPresetList));
  } else if (item == kAdvanced) {
    OptionList(
        x + 5, y - 2, AdvancedSecretItems(),
        [this](Menu& list, int k) { return AdvancedItem(list, k); },
        MakeHelpAction(console_, help::kAdvancedSecretsList));
  }
  return false;
}

bool FunctionalityScreens::PresetItem(int item) {
  if (item < 1 || item > static_cast<int>(kPresets.size())) return false;
  const SecretPreset& p = kPresets[static_cast<std::size_t>(item - 1)];
  Functionalities& f = values_;
  f.pttInStandby = p.pttInStandby;
  f.afControl = p.afControl;
  f.callBack = p.callBack;
  f.endComBySequence = p.endComBySequence;
  f.comAfterIndividualCall = p.comAfterIndividualCall;
  f.decodingRequiredForCom = p.decodingRequiredForCom;
  ShowCallControl();
  return true;
}

bool FunctionalityScreens::AdvancedItem(Menu& list, int item) {
  const auto [x, y] = list.ItemPosition();
  Functionalities& f = values_;
  switch (item) {
    case kPttInStandby: AskSwitch(x + 25, y + 2, f.pttInStandby); break;
    case kAfControl:
      OptionList(
          x + 25, y + 1, AfControlItems(),
          [this](Menu&, int k) {
            values_.afControl = static_cast<std::uint8_t>(k);
            ShowCallControl();
            return true;
          },
          MakeHelpAction(console_, help::kAfControlList));
      return false;
    case kEndComBySequence: AskSwitch(x + 25, y - 1, f.endComBySequence); break;
    case kComAfterIndividualCall: AskSwitch(x + 25, y - 1, f.comAfterIndividualCall); break;
    case kCallBack:
      // No help topic belongs to this OUI / NON list.
      OptionList(
          x + 19, y - 2, YesNoOptionItems(),
          [this](Menu& yesNo, int choice) { return CallBackChoice(yesNo, choice); }, nullptr);
      return false;
    default: return false;
  }
  ShowCallControl();
  return false;
}

bool FunctionalityScreens::CallBackChoice(Menu& list, int choice) {
  values_.callBack = choice == kChoseYes;
  ShowCallControl();
  if (choice != kChoseYes) return true;
  const auto [x, y] = list.ItemPosition();
  OptionList(
      x + 3, y + 2, DecodingItems(),
      [this](Menu&, int k) {
        values_.decodingRequiredForCom = k == kDecodingRequiredItem;
        ShowCallControl();
        return true;
      },
      SingleTopicHelp(console_, help::kDecodingList));
  return false;
}

}  // namespace px3

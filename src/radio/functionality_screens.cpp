#include "radio/functionality_screens.h"

#include "platform/cp437.h"
#include "radio/functionality_help.h"
#include "radio/functionality_texts.h"
#include "selcall/value_dialogs.h"

namespace px3 {
namespace {

// Items of the main menu.
enum MainItemNumber {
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

FunctionalityScreens::FunctionalityScreens(Console& console, EditorState& editor,
                                           Functionalities& values)
    : console_(console),
      editor_(editor),
      values_(values),
      mainPanel_(console),
      scanningPanel_(console),
      callControlPanel_(console) {}

void FunctionalityScreens::ShowFunctionalities() { mainPanel_.Show(FunctionalitiesLines(values_)); }
void FunctionalityScreens::ShowScanning() { scanningPanel_.Show(ScanningLines(values_)); }
void FunctionalityScreens::ShowCallControl() { callControlPanel_.Show(CallControlLines(values_)); }

void FunctionalityScreens::AskSwitch(int x, int y, bool& flag) {
  ApplyYesNo(AskYesNo(console_, x, y), flag);
}

void FunctionalityScreens::OptionList(int x, int y, std::vector<std::string> items,
                                      const ListAction& action, HelpAction help) {
  OptionMenu list(console_);
  list.Init(
      x, y, std::move(items), [&list, &action](int item) { return action(list, item); },
      std::move(help), console_.palette().menuColours);
}

void FunctionalityScreens::Run(int x, int y) {
  mainPanel_.Open(kFunctionalitiesPanel);
  ShowFunctionalities();
  OptionList(
      x - 2, y + 2, FunctionalityMenuItems(),
      [this](Menu& menu, int item) { return MainItem(menu, item); },
      MakeHelpAction(console_, help::kFunctionalitiesMenu));
  mainPanel_.Done();
}

bool FunctionalityScreens::MainItem(Menu& menu, int item) {
  const auto [x, y] = menu.ItemPosition();
  Functionalities& f = values_;
  // A numbered choice list: item k stores k, the panel follows, the list closes.
  const auto choose = [this](std::uint8_t& field) {
    return [this, &field](Menu&, int k) {
      field = static_cast<std::uint8_t>(k);
      ShowFunctionalities();
      return true;
    };
  };
  switch (item) {
    case kScanning:
      // No help topic belongs to this OUI / NON list.
      OptionList(
          x + 3, y + 2, YesNoOptionItems(),
          [this](Menu& list, int choice) { return ScanningChoice(list, choice); }, nullptr);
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
    case kSecrets: RunCallControl({x, y}); return false;
    case kOptionKeyInCom: AskSwitch(x + 25, y - 2, f.optionKeyInCom); break;
    default: return false;
  }
  ShowFunctionalities();
  return false;
}

bool FunctionalityScreens::ScanningChoice(Menu& list, int choice) {
  values_.scanningEnabled = choice == kChoseYes;
  ShowFunctionalities();
  if (choice != kChoseYes) return true;
  RunScanning(list.ItemPosition());
  return false;
}

}  // namespace px3

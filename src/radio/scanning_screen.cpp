// The scanning screen: dual watch, scanning behaviour, MDC threshold and the
// kind of scanning, behind "OUI" of "Scanning".
#include "platform/text/cp437.h"
#include "radio/functionality_help.h"
#include "radio/functionality_screens.h"
#include "config/functionality_texts.h"
#include "radio/panel_lines.h"
#include "dialogs/value_dialogs.h"

namespace px3 {
namespace {

// Numbers start at 1 and must follow the order of the entries in ScanningMenuItems(), because
// ScanningItem switches on them: an entry added in the middle shifts all those after it.
enum ScanningItemNumber {
  kDualWatchScan = 1,
  kDualWatchPause,
  kPresentAtPowerOn,
  kScanResumeAfterCom,
  kScanStopByPtt,
  kMdcThreshold,
  kScanType,
};

constexpr int kSelectiveCallItem = 2;

}  // namespace

// The panel is written before the menu runs, so the current values show from the start. OptionList
// returns only once the menu has closed, so the panel its action holds by reference is still there
// at each call, and Done comes last.
void FunctionalityArea::RunScanning(Point yes) {
  Window panel(console_);
  OpenInfoPanel(panel, kScanningPanel);
  ShowScanning(panel);
  OptionList(
      yes.X - 1, yes.Y + 2, ScanningMenuItems(),
      [this, &panel](Menu& menu, int item) {
        return ScanningItem(item, menu.ItemPosition(), panel);
      },
      MakeHelpAction(console_, help::kScanningMenu));
  panel.Done();
}

// Returns false on every path, which keeps the menu open for another change; the type list's own
// action returns true to close that list after one choice.
bool FunctionalityArea::ScanningItem(int item, Point at, Window& panel) {
  const auto [x, y] = at;
  Functionalities& f = values_;
  switch (item) {
    case kDualWatchScan: AskSwitch(x + 25, y + 2, f.dualWatchScan); break;
    case kDualWatchPause: AskSwitch(x + 25, y + 2, f.dualWatchPause); break;
    case kPresentAtPowerOn: AskSwitch(x + 25, y + 2, f.presentAtPowerOn); break;
    case kScanResumeAfterCom: AskSwitch(x + 25, y + 2, f.scanResumeAfterCom); break;
    case kScanStopByPtt: AskSwitch(x + 25, y + 2, f.scanStopByPtt); break;
    case kMdcThreshold:
      AskNumber(console_, editor_, x + 5, y, "Nouveau seuil", "48", "75", f.mdcThreshold);
      break;
    case kScanType:
      OptionList(
          x + 15, y + 2, ScanTypeItems(),
          [this, &panel](Menu&, int k) {
            // Item 2 sets the flag and any other choice clears it, so choosing item 1 stores
            // false.
            values_.scanTypeSelectiveCall = k == kSelectiveCallItem;
            ShowScanning(panel);
            return true;
          },
          SingleTopicHelp(console_, help::kScanTypeList));
      // Leaves without the rewrite below, since the list's action has already rewritten the panel
      // if a type was chosen.
      return false;
    default: return false;
  }
  ShowScanning(panel);
  return false;
}

}  // namespace px3

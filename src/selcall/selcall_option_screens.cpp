/*
 * Runs the screens on which the selective-call options, the call memory and the abbreviated
 * numbers are edited. An action receives the number of the chosen item and a screen position,
 * opens a question or a further list near it, writes the answer straight into the shared
 * configuration and redraws the panel from there. Nested lists work the same way, with the outer
 * panel or window passed down so that the inner choice can refresh it. Actions return true after a
 * choice that settles their list, and false otherwise.
 */
#include "selcall/selcall_option_screens.h"

#include <algorithm>

#include "dialogs/value_dialogs.h"
#include "platform/text/cp437.h"
#include "radio/panel_lines.h"
#include "config/abbreviated_numbers.h"
#include "selcall/selcall_option_help.h"
#include "config/selcall_option_texts.h"
#include "config/selcall_options.h"
#include "config/sequence_ops.h"

namespace px3 {
namespace {

// Items of the "Fonctionnalités" menu.
enum OptionItem {
  // Numbered from 1 in the order of the menu, as the item number is what the switch receives; an
  // item added to one must be added at the same place in the other.
  kDecodeTelephoneMode = 1,
  kDecodeIdentityOnly,
  kDecodeDuringCom,
  kGroupCall,
  kGeneralCall,
  kTelephoneModeCall,
  kEndOfComSuite,
  kPttSuiteOutOfCom,
  kPttSuiteInCom,
  kFleetsInNetwork,
  kTransferAllowed,
  kRingDurations,
  kEmissionCallTempo,
  kGroupTone,
};

enum NumberEditItem { kEditChannel = 1, kEditRelay, kEditCall };

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kLightGrey = 15;

// Typed digits into the variable positions of the relay or call sequence.
struct DigitEntry {
  bool toneDigits;  // the call may use tone digits A..E, the relay only 0..9
  std::uint8_t variableCount;
  const VariableToneSequence& sequence;
  // These refer to the abbreviated number being edited, so filling an entry changes the
  // configuration itself.
  std::string& digits;
  std::uint8_t& digitCount;
};

}  // namespace

SelectiveCallArea::SelectiveCallArea(Console& console, EditorState& editor,
                                                     RadioConfig& config)
    : console_(console), editor_(editor), config_(config) {}

void SelectiveCallArea::ShowSelectiveCallPresence(Window& panel) {
  WritePanelLines(console_, panel, {PresenceLine(config_.selcall)});
}

void SelectiveCallArea::ShowSelectiveCallOptions(Window& panel) {
  WritePanelLines(console_, panel, SelectiveCallOptionLines(config_.selcall));
}

void SelectiveCallArea::ShowCallMemory(Window& panel) {
  WritePanelLines(console_, panel, CallMemoryLines(config_.selcall));
}

void SelectiveCallArea::ShowAbbreviatedNumbers(Window& panel) {
  std::vector<std::string> lines;
  for (int n = 1; n <= kAbbreviatedNumberCount; ++n) {
    AbbreviatedNumber& number =
        config_.selcall.abbreviatedNumbers[static_cast<std::size_t>(n - 1)];
    // Drawing also updates the stored `defined` flag. An edit to a number must therefore be
    // followed by this redraw, or the flag keeps its former value.
    number.defined = DefinedAsShown(number);
    lines.push_back(AbbreviatedNumberLine(n, number));
  }
  WritePanelLines(console_, panel, lines);
}

void SelectiveCallArea::AskSwitch(int x, int y, bool& flag) {
  ApplyYesNo(AskYesNo(console_, x, y), flag);
}

void SelectiveCallArea::OptionList(int x, int y, std::vector<std::string> items,
                                           const ListAction& action, HelpAction help) {
  // The list lives only for this call, and the callback holds it and `action` by reference, so
  // neither may be used once the call returns. Passing the list on lets an action ask where its
  // item stands.
  OptionMenu list(console_);
  list.Init(
      x, y, std::move(items), [&list, &action](int item) { return action(list, item); },
      std::move(help), console_.palette().menuColours);
}

bool SelectiveCallArea::SelectiveCallOptionAction(int item, Point at, Window& panel) {
  const auto [x, y] = at;
  SelectiveCallOptions& o = config_.selcall;
  switch (item) {
    case kDecodeTelephoneMode: AskSwitch(x + 25, y + 2, o.decodeTelephoneMode); break;
    case kDecodeIdentityOnly: AskSwitch(x + 25, y + 2, o.decodeIdentityOnly); break;
    case kDecodeDuringCom: AskSwitch(x + 25, y + 2, o.decodeDuringCom); break;
    case kGroupCall: AskSwitch(x + 25, y + 2, o.groupCall); break;
    case kGeneralCall: AskSwitch(x + 25, y + 2, o.generalCall); break;
    case kTelephoneModeCall: AskSwitch(x + 25, y + 2, o.telephoneModeCall); break;
    case kEndOfComSuite:
      OptionList(
          x + 10, y + 2, EndOfComSuiteItems(),
          [this, &o, &panel](Menu&, int n) {
            // Items count from 1 and the stored value from 0, so "Absence", the first one, is
            // stored as 0.
            o.endOfComSuite = static_cast<std::uint8_t>(n - 1);
            ShowSelectiveCallOptions(panel);
            return true;
          },
          MakeHelpAction(console_, help::kEndOfComSuiteList));
      break;
    case kPttSuiteOutOfCom: AskSwitch(x + 25, y + 2, o.pttSuiteOutOfCom); break;
    case kPttSuiteInCom: AskSwitch(x + 25, y + 2, o.pttSuiteInCom); break;
    case kFleetsInNetwork:
      OptionList(
          x + 10, y + 2, YesNoItems(),
          [this, &panel](Menu& list, int choice) {
            return FleetsChoice(choice, list.ItemPosition(), panel);
          },
          MakeHelpAction(console_, help::kFleetsInNetworkList));
      break;
    case kTransferAllowed: {
      // Only a clear yes or no changes the setting; any other result leaves it alone. The panel is
      // redrawn before the channel is asked, so the new answer is already visible behind that
      // question, and again after the switch to show the channel.
      const int choice = AskYesNo(console_, x + 25, y + 2);
      if (choice == kChoseYes || choice == kChoseNo)
        SetTransferAllowed(config_, choice == kChoseYes);
      ShowSelectiveCallOptions(panel);
      if (choice == kChoseYes) AskTransfer(at);
      break;
    }
    case kRingDurations:
      OptionList(
          x + 27, y, RingDurationItems(),
          [this, &o, &panel](Menu& list, int n) {
            const Point p = list.ItemPosition();
            // The first item edits the individual duration, any other the collective one. The
            // limits 1 to 255 fit the single byte that holds it.
            std::uint8_t& duration = n == 1 ? o.individualRingDuration : o.collectiveRingDuration;
            AskNumberWithUnit(console_, editor_, p.X, p.Y, "Nouvelle durée"_cp, true, "1", "255",
                              1, 255, duration);
            // Redrawn here as well, since the list can go on to the other duration before the
            // redraw after the switch is reached.
            ShowSelectiveCallOptions(panel);
            return false;
          },
          MakeHelpAction(console_, help::kRingDurationList));
      break;
    case kEmissionCallTempo:
      AskNumberWithUnit(console_, editor_, x + 20, y - 1, "Nouvelle durée"_cp, false, "1", "255",
                        1, 255, o.emissionCallTempo);
      break;
    case kGroupTone: AskTone(console_, editor_, x + 20, y - 2, o.groupTone); break;
    default: return false;
  }
  // Common to all the cases that leave the switch by `break`; an unknown item returns earlier and
  // changes nothing.
  ShowSelectiveCallOptions(panel);
  return false;
}

void SelectiveCallArea::AskTransfer(Point at) {
  // The question takes channels 1 to 18, the same limits as for an abbreviated number in
  // NumberEdit.
  AskNumber(console_, editor_, at.X + 5, at.Y, "Nouveau numéro de canal"_cp, "1", "18",
            config_.selcall.transferChannel);
}

bool SelectiveCallArea::FleetsChoice(int choice, Point yes, Window& panel) {
  // Every choice other than yes is stored as no. After a yes the fleet menu opens, placed from the
  // position of that item.
  SetFleetsInNetwork(config_, choice == kChoseYes);
  ShowSelectiveCallOptions(panel);
  if (choice != kChoseYes) return true;
  RunFleets(yes);
  return false;
}

void SelectiveCallArea::RunFleets(Point yes) {
  Window fleets(console_);
  // What lies under the window is saved on opening, and the window stays up for as long as its
  // menu runs.
  fleets.Init(kFleetWindow.x1, kFleetWindow.y1, kFleetWindow.x2, kFleetWindow.y2,
              {.saveUnder = true, .framed = true, .doubleLine = true}, kLightGrey, kBlack);
  WritePanelLines(console_, fleets, FleetLines(config_.selcall));
  OptionList(
      yes.X + 4, yes.Y + 1, FleetMenuItems(),
      [this, &fleets](Menu& list, int item) {
        return FleetItem(item, list.ItemPosition(), fleets);
      },
      MakeHelpAction(console_, help::kFleetMenu));
  // Must come after the list has ended, because the menu's actions draw into this window.
  fleets.Done();
}

bool SelectiveCallArea::FleetItem(int item, Point at, Window& fleets) {
  SelectiveCallOptions& o = config_.selcall;
  if (item == 1) {
    OptionList(
        at.X + 13, at.Y - 9, FleetMembershipItems(),
        [this, &o, &fleets](Menu& list, int choice) {
          // The first item, "Aucune", takes the set out of all fleets at once, while the others
          // switch a single one.
          if (choice == 1) {
            o.fleetMembership.fill(false);
            WritePanelLines(console_, fleets, FleetLines(o));
            return true;
          }
          const Point p = list.ItemPosition();
          // Item 2 is "Flotte 0", hence the offset of 2: item 11 reaches index 9.
          AskSwitch(p.X + 9, p.Y - 2, o.fleetMembership[static_cast<std::size_t>(choice - 2)]);
          WritePanelLines(console_, fleets, FleetLines(o));
          return false;
        },
        SingleTopicHelp(console_, help::kFleetMembershipList));
  } else if (item == 2) {
    AskSwitch(at.X + 16, at.Y, o.fleetCall);
    WritePanelLines(console_, fleets, FleetLines(o));
  }
  return false;
}

bool SelectiveCallArea::CallMemoryAction(int item, Point at, Window& panel) {
  // Rejects numbers outside the flags before one becomes an index; item 1 is index 0.
  if (item < 1 || item > kCallMemoryFlags) return false;
  AskSwitch(at.X + 25, at.Y + 2, config_.selcall.callMemory[static_cast<std::size_t>(item - 1)]);
  ShowCallMemory(panel);
  return false;
}

AbbreviatedNumber& SelectiveCallArea::CurrentNumber() {
  // The clamp keeps the index valid even if no number was chosen yet: a value of 0 gives the first
  // entry.
  const int n = std::clamp(currentAbbreviatedNumber_, 1, kAbbreviatedNumberCount);
  return config_.selcall.abbreviatedNumbers[static_cast<std::size_t>(n - 1)];
}

bool SelectiveCallArea::AbbreviatedNumberAction(int item, Point at, Window& panel) {
  if (item < 1 || item > kAbbreviatedNumberCount) return false;
  // Set before the list opens, since NumberChoice and NumberEdit are not given the number but find
  // it through CurrentNumber.
  currentAbbreviatedNumber_ = item;
  SimpleMenu list(console_);
  list.Init(
      at.X, at.Y + 2, YesNoItems(),
      [this, &list, &panel](int choice) {
        return NumberChoice(choice, list.ItemPosition(), panel);
      },
      console_.palette().listColours);
  return false;
}

bool SelectiveCallArea::NumberChoice(int choice, Point at, Window& panel) {
  // Yes opens the list of the number's parts and erases nothing; any other choice clears the whole
  // number.
  if (choice == kChoseYes) {
    OptionList(
        at.X + 2, at.Y + 2, AbbreviatedNumberEditItems(),
        [this, &panel](Menu& list, int item) {
          return NumberEdit(item, list.ItemPosition(), panel);
        },
        MakeHelpAction(console_, help::kAbbreviatedNumberEditList));
    return false;
  }
  ClearAbbreviatedNumber(CurrentNumber());
  ShowAbbreviatedNumbers(panel);
  return true;
}

bool SelectiveCallArea::NumberEdit(int item, Point at, Window& panel) {
  AbbreviatedNumber& number = CurrentNumber();
  const ToneSequences& sequences = config_.toneSequences;
  // Shared by the relay and the call, which differ only in the entry passed. The entry is a
  // temporary, used up before the call ends.
  const auto enter = [this, at](const DigitEntry& entry) {
    // Nothing to enter while the sequence has no variable tone.
    if (entry.variableCount == 0) return;
    // As many digits as there are variable tones are asked for, limited to kToneCount.
    const int length = std::min<int>(entry.variableCount, kToneCount);
    std::string typed;
    AskFixedToneSequence(console_, editor_, entry.toneDigits, at.X, at.Y, length, typed);
    // An empty answer keeps the digits already stored.
    if (typed.empty()) return;
    // The count is that of the digits typed, taken before PlaceDigits sets them at the variable
    // positions of the sequence; it need not equal the length of `digits`.
    entry.digitCount = static_cast<std::uint8_t>(typed.size());
    entry.digits = PlaceDigits(typed, GetVariableTones(entry.sequence));
  };
  switch (item) {
    case kEditChannel:
      AskNumber(console_, editor_, at.X + 5, at.Y, "Nouveau numéro de canal"_cp, "1", "18",
                number.channel);
      break;
    case kEditRelay:
      enter({false, number.relayVariableCount, RegularSequence(sequences, kRelaySequence),
             number.relayDigits, number.relayDigitCount});
      break;
    case kEditCall:
      enter({true, number.callVariableCount, RegularSequence(sequences, kCallSequence),
             number.callDigits, number.callDigitCount});
      break;
    default: return false;
  }
  // Also brings the number's `defined` flag in line with what was just entered.
  ShowAbbreviatedNumbers(panel);
  return false;
}

}  // namespace px3

/*
 * Draws the panels for inter-sequences, trains, tempos and call-back sequences and lets the user
 * edit them, working directly on the shared RadioConfig. Except for the trains, an action checks
 * the item number, asks through a dialog or list placed from the item's screen position, stores
 * the answer in config_.trains and redraws the panel from it. The trains' panel starts blank, and
 * choosing a train hands it to EditTrain. Item numbers count from 1, and one outside the accepted
 * range changes nothing.
 */
#include "selcall/train_screens.h"

#include <string>
#include <vector>

#include "dialogs/number_dialogs.h"
#include "help/help_viewer.h"
#include "platform/text/cp437.h"
#include "radio/panel_lines.h"
#include "selcall/train_editor.h"
#include "config/train_ops.h"
#include "selcall/train_help.h"
#include "config/train_texts.h"
#include "selcall/train_view.h"
#include "tui/menu.h"

namespace px3 {
namespace {

enum TempoItem { kCallBackTempoItem = 1, kStateToInterfaceItem, kRelayCheckItem };

// Sequence of each item of the call-back list: the fleet (8) is not offered.
std::uint8_t CallBackSequenceOfItem(int item) {
  // Items up to the transfer keep their number and later ones skip 8: item 7 stays 7, item 8
  // ("Spéciale n°1") becomes 9 and item 11 becomes 12.
  return static_cast<std::uint8_t>(item <= kTransferSequence ? item : item + 1);
}

// The order matters: CallBackSequenceOfItem turns a position in this list into the stored sequence
// number, so the two must change together.
std::vector<std::string> CallBackSequenceItems() {
  std::vector<std::string> items;
  for (std::string_view item : {"Identité"_cp, "Etat"_cp, "Relais"_cp, "Appel"_cp, "Interface"_cp,
                                "Abonné"_cp, "Transfert"_cp, "Spéciale n°1"_cp,
                                "Spéciale n°2"_cp, "Spéciale n°3"_cp, "Spéciale n°4"_cp})
    items.emplace_back(item);
  return items;
}

// The eleven-item list opens to the right of and above the slot's entry, so
// that it stays on the screen from the bottom rows of the tree.
constexpr int kCallBackListRight = 24;
constexpr int kCallBackListUp = 8;

}  // namespace

void TrainArea::ShowInterSequences(Window& panel) {
  WritePanelLines(console_, panel, InterSequenceLines(config_.trains));
}

bool TrainArea::InterSequenceAction(int item, Point at, Window& panel) {
  if (item < 1 || item > 4) return false;
  // The dialog gets the configuration's own element, so no store follows; item 3 edits element 2.
  AskNumberWithUnit(console_, editor_, at.X, at.Y, "Nouvelle durée de l'interséquence"_cp, false,
                    "18", "200", 18, 200,
                    config_.trains.interSequenceDurations[static_cast<std::size_t>(item - 1)]);
  ShowInterSequences(panel);
  return false;
}

void TrainArea::ShowTrains(Window& panel) {
  panel.MakeCurrent();
  console_.ClearRegion();
}

bool TrainArea::TrainAction(int train, Point at, Window& panel) {
  if (train < 1 || train > kTrainCount) return false;
  EditTrain(console_, config_, train, TrainEditMode::kAdvanced, at, panel);
  return false;
}

void TrainArea::ShowTempos(Window& panel) {
  WritePanelLines(console_, panel, TempoLines(config_.trains));
}

bool TrainArea::TempoAction(int item, Point at, Window& panel) {
  TrainSettings& t = config_.trains;
  const std::string_view label = "Nouvelle durée de la tempo."_cp;
  switch (item) {
    // This tempo is edited in a local and stored through SetCallBackTempo, while the other two
    // items hand their field to the dialog directly.
    case kCallBackTempoItem: {
      std::uint8_t tempo = t.callBackTempo;
      AskNumberWithUnit(console_, editor_, at.X, at.Y, label, false, "18", "200", 18, 200, tempo);
      SetCallBackTempo(t, tempo);
      break;
    }
    case kStateToInterfaceItem:
      AskNumberWithUnit(console_, editor_, at.X, at.Y, label, true, "1", "255", 1, 255,
                        t.stateToInterfaceTempo);
      break;
    case kRelayCheckItem:
      AskNumberWithUnit(console_, editor_, at.X, at.Y, label, false, "0", "255", 0, 255,
                        t.relayCheckDelay);
      break;
    default: return false;
  }
  ShowTempos(panel);
  return false;
}

void TrainArea::ShowCallBackSequences(Window& panel) {
  // The qualifier is needed: unqualified, the name finds this class's member first, which does not
  // take these arguments.
  px3::ShowCallBackSequences(console_, panel, config_);
}

bool TrainArea::CallBackAction(int item, Point at, Window& panel) {
  if (item < 1 || item > 2) return false;
  // The reference leads into config_, so the callback below writes the chosen sequence to the
  // configuration before the redraw reads it.
  std::uint8_t& slot =
      item == 1 ? config_.trains.callBackEmitSequence : config_.trains.callBackReceiveSequence;
  OptionMenu list(console_);
  list.Init(
      at.X + kCallBackListRight, at.Y - kCallBackListUp, CallBackSequenceItems(),
      [this, &slot, &panel](int chosen) {
        slot = CallBackSequenceOfItem(chosen);
        ShowCallBackSequences(panel);
        return true;
      },
      SingleTopicHelp(console_, help::kCallBackSequenceList), console_.palette().menuColours);
  return false;
}

}  // namespace px3

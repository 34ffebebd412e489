// The programming menus: sequences, inter-sequences, trains, tempos and
// call-back, in their advanced and simplified forms.
#include <array>

#include "help/help_topics.h"
#include "shell/config_tree.h"
#include "shell/config_tree_items.h"

namespace px3 {
namespace {

// One entry of an edit menu. Keeping the text beside its edit means the menu order can change
// without any other code having to follow.
struct EditItem {
  std::string_view text;
  SequenceEdit edit;
};

// The four tables live for the whole run, which the edit actions further down depend on: they keep
// references to them.
constexpr std::array kAdvancedRegularEdits = {EditItem{"Standard", SequenceEdit::kStandard},
                                              EditItem{"tons", SequenceEdit::kTones},
                                              EditItem{"Durées"_cp, SequenceEdit::kDurations},
                                              EditItem{"Variables", SequenceEdit::kVariables}};
// Differs from the regular table in item 4, which deletes the sequence instead of editing its
// variables.
constexpr std::array kAdvancedSpecialEdits = {EditItem{"Standard", SequenceEdit::kStandard},
                                              EditItem{"tons", SequenceEdit::kTones},
                                              EditItem{"Durées"_cp, SequenceEdit::kDurations},
                                              EditItem{"Suppression", SequenceEdit::kDelete}};
// The shorter menus renumber the edits: kVariables is item 2 here but item 4 in the advanced
// table. A number therefore means something only together with its table.
constexpr std::array kSimplifiedRegularEdits = {EditItem{"tons", SequenceEdit::kTones},
                                                EditItem{"Variables", SequenceEdit::kVariables}};
constexpr std::array kSimplifiedSpecialEdits = {EditItem{"tons", SequenceEdit::kTones},
                                                EditItem{"Suppression", SequenceEdit::kDelete}};

// Gives the texts in table order, so that item n of the menu is entry n - 1 of the table.
template <std::size_t N>
std::vector<std::string> TextsOf(const std::array<EditItem, N>& edits) {
  std::vector<std::string> texts;
  for (const EditItem& e : edits) texts.emplace_back(e.text);
  return texts;
}

template <std::size_t N>
bool EditAt(const std::array<EditItem, N>& edits, int item, SequenceEdit& edit) {
  // Items count from 1. A number outside the table returns false and leaves edit as it was;
  // otherwise item 3 of kAdvancedRegularEdits gives index 2, kDurations.
  if (item < 1 || item > static_cast<int>(N)) return false;
  edit = edits[static_cast<std::size_t>(item - 1)].edit;
  return true;
}

}  // namespace

// Serves both kinds of programming. The mode matters in two places: item 1 passes it on to the
// sequence menus, and item 3 picks the list of trains by it. The other items open the same screens
// either way.
bool ConfigTree::SequencesMenuAction(ProgrammingKind mode, int item) {
  const auto [x, y] = ItemAt(4);
  const bool advanced = mode == ProgrammingKind::kAdvanced;
  TrainScreens& trains = screens_.trains;
  switch (item) {
    case 1:
      // The choice of group has no panel; the next one opens at depth 6, with the list of
      // sequences.
      RunMenu(
          5, x, y + 2, config_items::SequenceGroups(),
          [this, mode](int i) { return SequenceGroupAction(mode, i); },
          MakeHelpAction(console_, help::kSequenceGroupMenu));
      break;
    case 2:
      RunMenuWithPanel(5, {41, 3, 79, 6}, Fill(&TrainScreens::ShowInterSequences, trains), x, y + 2,
                       config_items::InterSequences(),
                       Leaf(5, 5, Act(&TrainScreens::InterSequenceAction, trains)),
                       SingleTopicHelp(console_, help::kInterSequenceMenu));
      break;
    case 3:
      if (advanced) {
        // The long list starts well above its item: with the item at row 14, it begins at row 3.
        RunMenuWithPanel(5, {31, 3, 79, 23}, Fill(&TrainScreens::ShowTrains, trains), x, y - 11,
                         config_items::AdvancedTrains(),
                         Leaf(5, 5, Act(&TrainScreens::TrainAction, trains)),
                         MakeHelpAction(console_, help::kAdvancedTrainMenu));
      } else {
        // In simplified form the trains belong to the tone standard area, not to the train area,
        // so both the panel and the item operation change with the mode.
        ToneStandardScreens& standards = screens_.toneStandards;
        RunMenuWithPanel(5, {32, 3, 79, 23},
                         Fill(&ToneStandardScreens::ShowSimplifiedTrains, standards), x, y - 7,
                         config_items::SimplifiedTrains(),
                         Leaf(5, 5, Act(&ToneStandardScreens::SimplifiedTrainAction, standards)),
                         MakeHelpAction(console_, help::kSimplifiedTrainMenu));
      }
      break;
    case 4:
      RunMenuWithPanel(5, {36, 3, 79, 8}, Fill(&TrainScreens::ShowTempos, trains), x, y + 2,
                       config_items::Tempos(), Leaf(5, 5, Act(&TrainScreens::TempoAction, trains)),
                       MakeHelpAction(console_, help::kTempoMenu));
      break;
    case 5:
      RunMenuWithPanel(5, {36, 3, 79, 9}, Fill(&TrainScreens::ShowCallBackSequences, trains), x,
                       y + 2, config_items::CallBack(),
                       Leaf(5, 5, Act(&TrainScreens::CallBackAction, trains)),
                       MakeHelpAction(console_, help::kCallBackMenu));
      break;
    default:
      break;
  }
  return false;
}

// The panel opened here at depth 6 stays up while a sequence is chosen and edited, and the edits
// at depth 7 are given that same panel. The mode is captured by value, as the menu's action runs
// after it has been built.
bool ConfigTree::SequenceGroupAction(ProgrammingKind mode, int item) {
  const auto [x, y] = ItemAt(5);
  const bool advanced = mode == ProgrammingKind::kAdvanced;
  SequenceScreens& sequences = screens_.sequences;
  if (item == 1) {
    RunMenuWithPanel(
        6, {37, 3, 79, 19}, Fill(&SequenceScreens::ShowRegularSequences, sequences), x + 10,
        advanced ? y - 3 : y - 1, config_items::RegularSequences(),
        [this, mode](int i) { return RegularSequenceAction(mode, i); },
        MakeHelpAction(console_, help::kRegularSequenceMenu));
  } else if (item == 2) {
    RunMenuWithPanel(
        6, {36, 3, 79, 11}, Fill(&SequenceScreens::ShowSpecialSequences, sequences), x + 10, y + 1,
        config_items::SpecialSequences(),
        [this, mode](int i) { return SpecialSequenceAction(mode, i); },
        SingleTopicHelp(console_, help::kSpecialSequenceMenu));
  }
  return false;
}

bool ConfigTree::RegularSequenceAction(ProgrammingKind mode, int item) {
  const auto [x, y] = ItemAt(6);
  // Set before the edit menu runs, because EditRegularSequence is told which edit to make but not
  // which sequence.
  state_.currentSequence = item;
  // Makes the menu action for one of the edit tables. The inner lambda refers to the table itself
  // and not to the parameter, so it remains valid after this outer lambda has returned.
  const auto edit = [this](const auto& edits) {
    return [this, &edits](int i) {
      SequenceEdit what{};
      // An item outside the table stops at the left side, so the area is never called with the
      // placeholder edit. The position comes from the depth 7 edit menu, the panel from depth 6,
      // where the sequences are listed.
      return EditAt(edits, i, what) &&
             screens_.sequences.EditRegularSequence(what, ItemAt(7), PanelAt(6));
    };
  };
  // Texts and action must come from the same table. Item 2 means kTones in the advanced menu and
  // kVariables in the simplified one, so mixing them would run the wrong edit.
  if (mode == ProgrammingKind::kAdvanced) {
    RunMenu(7, x + 8, y - 3, TextsOf(kAdvancedRegularEdits), edit(kAdvancedRegularEdits),
            MakeHelpAction(console_, help::kAdvancedRegularEditMenu));
  } else {
    RunMenu(7, x + 8, y, TextsOf(kSimplifiedRegularEdits), edit(kSimplifiedRegularEdits),
            MakeHelpAction(console_, help::kSimplifiedRegularEditMenu));
  }
  return false;
}

// The counterpart of RegularSequenceAction for the special sequences. It keeps its own number,
// currentSpecial, so choosing a special sequence leaves the current regular one alone.
bool ConfigTree::SpecialSequenceAction(ProgrammingKind mode, int item) {
  const auto [x, y] = ItemAt(6);
  state_.currentSpecial = item;
  const auto edit = [this](const auto& edits) {
    return [this, &edits](int i) {
      SequenceEdit what{};
      return EditAt(edits, i, what) &&
             screens_.sequences.EditSpecialSequence(what, ItemAt(7), PanelAt(6));
    };
  };
  // Deletion is offered in both modes, as item 4 in the advanced menu and item 2 in the simplified
  // one.
  if (mode == ProgrammingKind::kAdvanced) {
    RunMenu(7, x + 13, y - 4, TextsOf(kAdvancedSpecialEdits), edit(kAdvancedSpecialEdits),
            MakeHelpAction(console_, help::kAdvancedSpecialEditMenu));
  } else {
    RunMenu(7, x + 13, y + 1, TextsOf(kSimplifiedSpecialEdits), edit(kSimplifiedSpecialEdits),
            MakeHelpAction(console_, help::kSimplifiedSpecialEditMenu));
  }
  return false;
}

}  // namespace px3

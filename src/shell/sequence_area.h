#pragma once
// The sequence screens as the menu tree reaches them: the item of an editing
// menu names the edit, and the tree's state names the sequence.
#include "image/radio_config.h"
#include "selcall/sequence_screens.h"
#include "shell/config_screens.h"
#include "shell/config_tree.h"
#include "tui/console.h"
#include "tui/line_editor.h"

namespace px3 {

class SequenceArea : public SequenceScreens {
 public:
  SequenceArea(Console& console, EditorState& editor, RadioConfig& config,
               const ConfigTreeState& tree)
      : tree_(tree), editor_(console, editor, config) {}
  void ShowRegularSequences(Window& panel) override { editor_.ShowRegularSequences(panel); }
  void ShowSpecialSequences(Window& panel) override { editor_.ShowSpecialSequences(panel); }
  bool EditRegularSequence(SequenceEdit edit, Point at, Window& panel) override {
    return Edit(edit, tree_.currentSequence, at, panel);
  }
  bool EditSpecialSequence(SequenceEdit edit, Point at, Window& panel) override {
    return Edit(edit, kRegularSequenceCount + tree_.currentSpecial, at, panel);
  }

 private:
  // Every edit leaves its menu open.
  bool Edit(SequenceEdit edit, int number, Point at, Window& panel) {
    switch (edit) {
      case SequenceEdit::kStandard:
        editor_.ChooseStandard(number, at, panel);
        break;
      case SequenceEdit::kTones:
        editor_.EnterTones(number, panel);
        break;
      case SequenceEdit::kDurations:
        editor_.EnterDurations(number, panel);
        break;
      case SequenceEdit::kVariables:
        editor_.EnterVariableTones(number, panel);
        break;
      case SequenceEdit::kDelete:
        editor_.DeleteTones(number, panel);
        break;
    }
    return false;
  }

  const ConfigTreeState& tree_;
  SequenceEditor editor_;
};

}  // namespace px3

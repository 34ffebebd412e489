#pragma once
// The functionality screens as the configuration tree reaches them: the
// tree opens the main panel and menu, the editor fills the panel and runs
// the items.
#include "radio/functionality_editor.h"
#include "shell/config_screens.h"

namespace px3 {

class FunctionalityArea : public FunctionalityScreens {
 public:
  FunctionalityArea(Console& console, EditorState& editor, Functionalities& values)
      : editor_(console, editor, values) {}

  void ShowFunctionalities(Window& panel) override { editor_.ShowFunctionalities(panel); }
  bool FunctionalityAction(int item, Point at, Window& panel) override {
    return editor_.FunctionalityAction(item, at, panel);
  }

 private:
  FunctionalityEditor editor_;
};

}  // namespace px3

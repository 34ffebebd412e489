#pragma once
// Screen tests of the configuration areas reached as the technician reaches
// them: a branch of the "Personnalisa." pull-down chosen, and the real menu
// tree opening its menus and panels over the areas' screens. Keys are
// scripted in stages and the screen is recorded between stages.
#include <optional>

#include "image/radio_config.h"
#include "shell/area_screens.h"
#include "area_ports/config_screens.h"
#include "shell/config_tree.h"
#include "tests/dialogs/dialog_fixture.h"

namespace px3::testing {

class ConfigTreeFixture : public DialogFixture {
 protected:
  // The items of "Personnalisa.", in menu order.
  enum Branch { kMisc = 1, kChannels, kSelectiveCalls, kFunctionalities, kDisplay };

  // Where the pull-down shows a branch's item: the main menu opens it at
  // (7, 3), one item a row.
  static constexpr Point BranchItem(Branch branch) { return {7, 2 + branch}; }

  // The branch chosen in "Personnalisa.", until its menu is left with Esc;
  // every scripted key has been typed by then.
  void OpenBranch(Branch branch) {
    Tree().ConfigurationMenuAction(branch, BranchItem(branch));
    ExpectAllKeysUsed();
  }

  // The areas the tree leads to; a test may stand in for some of them.
  virtual ConfigScreens Screens() { return areas.screens(); }

  RadioConfig config;
  ConfigTreeState state;
  AreaScreens areas{console, editor, config, state};

 private:
  // Built at first use, so that the tree leads to the test's own Screens().
  ConfigTree& Tree() {
    if (!tree_) tree_.emplace(console, config, state, Screens());
    return *tree_;
  }

  std::optional<ConfigTree> tree_;
};

}  // namespace px3::testing

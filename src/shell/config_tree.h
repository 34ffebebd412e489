#pragma once
// The tree of configuration menus behind "Personnalisa.": which menu each
// item opens, where it opens, and the information panel shown beside it.
// Panel contents and leaf items belong to the areas (ConfigScreens).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "image/radio_config.h"
#include "area_ports/config_screens.h"
#include "tui/console.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

// The editing state the tree sets; the areas' screens read it. (The tree
// also sets selectiveCallsPresent, which is part of the configuration.)
struct ConfigTreeState {
  int currentChannel = 1;   // channel 1..18 the channel screens work on
  int currentSequence = 1;  // regular sequence 1..8 being edited
  int currentSpecial = 1;   // special sequence 1..4 being edited
};

enum class ProgrammingKind { kAdvanced, kSimplified };

class ConfigTree {
 public:
  ConfigTree(Console& console, RadioConfig& config, ConfigTreeState& state, ConfigScreens screens);

  // Item action of the "Personnalisa." pull-down ("Divers", "Canaux",
  // "Appel Sélectif", "Fonctionnalités", "Affichage"); at is the position of
  // its highlighted item.
  bool ConfigurationMenuAction(int item, Point at);

 private:
  // Depths of the tree's menus: 1 for the menus the pull-down opens, and one
  // more for each menu opened from a menu of the depth above.
  static constexpr int kDeepest = 7;
  struct Level {
    explicit Level(Console& console) : menu(console), panel(console) {}
    OptionMenu menu;
    Window panel;
  };
  using PanelFill = std::function<void(Window&)>;
  using LeafAction = std::function<bool(int item, Point at, Window& panel)>;

  // An area's Show operation as a panel fill, and its item operation as a
  // leaf action.
  template <class Area>
  static PanelFill Fill(void (Area::*show)(Window&), Area& area) {
    return std::bind_front(show, &area);
  }
  template <class Area>
  static LeafAction Act(bool (Area::*act)(int, Point, Window&), Area& area) {
    return std::bind_front(act, &area);
  }

  OptionMenu& MenuAt(int depth) { return levels_[static_cast<std::size_t>(depth - 1)].menu; }
  Window& PanelAt(int depth) { return levels_[static_cast<std::size_t>(depth - 1)].panel; }
  // Position of the highlighted item of the running menu of that depth.
  Point ItemAt(int depth) { return MenuAt(depth).ItemPosition(); }

  // Runs the option menu of a depth at (x, y) until Esc.
  void RunMenu(int depth, int x, int y, std::vector<std::string> items, ItemAction action,
               HelpAction help);
  // Opens the panel of a depth over its inner area, lets the area fill it,
  // runs body and closes the panel, however body ends.
  void WithPanel(int depth, Rect area, const PanelFill& fill,
                 const std::function<void(Window&)>& body);
  // Runs the menu of a depth with the panel of that depth open beside it.
  void RunMenuWithPanel(int depth, Rect panel, const PanelFill& fill, int x, int y,
                        std::vector<std::string> items, ItemAction action, HelpAction help);
  // An item action handing the item to an area, with the running menu's item
  // position and the panel of panelDepth.
  ItemAction Leaf(int menuDepth, int panelDepth, LeafAction action);
  void RedrawPanel(int depth, const PanelFill& fill);

  bool MiscMenuAction(int item);
  bool ChannelMenuAction(int item);
  bool DisplayMenuAction(int item);
  bool SelectiveCallPresenceAction(int item);
  bool SelectiveCallMenuAction(int item);
  bool ProgrammingMenuAction(int item);
  bool SequencesMenuAction(ProgrammingKind mode, int item);
  bool SequenceGroupAction(ProgrammingKind mode, int item);
  bool RegularSequenceAction(ProgrammingKind mode, int item);
  bool SpecialSequenceAction(ProgrammingKind mode, int item);

  Console& console_;
  RadioConfig& config_;
  ConfigTreeState& state_;
  ConfigScreens screens_;
  std::deque<Level> levels_;
  SimpleMenu channelPresenceMenu_;
};

}  // namespace px3

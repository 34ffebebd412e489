// The top of the configuration tree: the five branches of "Personnalisa.",
// with the radio type, channel and display menus.
#include "shell/config_tree.h"

#include "help/help_topics.h"
#include "image/codec_derived.h"
#include "shell/config_tree_items.h"

namespace px3 {
namespace {

// Information panels: double frame, no shadow, black on light grey, the
// screen beneath saved. Closed however the menu beside them ends.
class OpenPanel {
 public:
  OpenPanel(Window& panel, const Rect& area) : panel_(panel) {
    // saveUnder is what allows Done to bring back the screen the panel covered.
    panel.Init(area.x1, area.y1, area.x2, area.y2,
               {.saveUnder = true, .framed = true, .doubleLine = true}, 15, 0);
  }
  // The window belongs to the tree and is used again, so the guard closes it and does not destroy
  // it.
  ~OpenPanel() { panel_.Done(); }
  OpenPanel(const OpenPanel&) = delete;
  OpenPanel& operator=(const OpenPanel&) = delete;

 private:
  Window& panel_;
};

}  // namespace

ConfigTree::ConfigTree(Console& console, RadioConfig& config, ConfigTreeState& state,
                       ConfigScreens screens)
    : console_(console),
      config_(config),
      state_(state),
      screens_(screens),
      channelPresenceMenu_(console) {
  // Depths count from 1 to kDeepest, and each gets its level here, before a menu can open. A menu
  // nested deeper than that would have no level to use.
  for (int depth = 1; depth <= kDeepest; ++depth) levels_.emplace_back(console);
}

// Returns once the menu has closed. WithPanel counts on this: the panel beside the menu goes away
// as soon as the body returns.
void ConfigTree::RunMenu(int depth, int x, int y, std::vector<std::string> items, ItemAction action,
                         HelpAction help) {
  MenuAt(depth).Init(x, y, std::move(items), std::move(action), std::move(help),
                     console_.palette().menuColours);
}

// The panel is opened, filled, and only then is the body run, so the user sees the present values
// before choosing. The guard closes the panel after the body, also when a stop unwinds through it.
void ConfigTree::WithPanel(int depth, Rect area, const PanelFill& fill,
                           const std::function<void(Window&)>& body) {
  Window& panel = PanelAt(depth);
  OpenPanel open(panel, area);
  fill(panel);
  body(panel);
}

void ConfigTree::RunMenuWithPanel(int depth, Rect panel, const PanelFill& fill, int x, int y,
                                  std::vector<std::string> items, ItemAction action,
                                  HelpAction help) {
  // The lambda moves from the parameters it holds by reference. That is sound because WithPanel
  // calls its body exactly once, before this method returns; a second call would find them
  // emptied.
  WithPanel(depth, panel, fill, [&](Window&) {
    RunMenu(depth, x, y, std::move(items), std::move(action), std::move(help));
  });
}

// Wraps an action that needs to know where its item stands and which panel to refresh. Both are
// looked up when the item is chosen, since neither is settled when the menu is being described.
// The two depths are separate so that a menu can work on a panel opened at another level.
ItemAction ConfigTree::Leaf(int menuDepth, int panelDepth, LeafAction action) {
  return [this, menuDepth, panelDepth, action = std::move(action)](int item) {
    return action(item, ItemAt(menuDepth), PanelAt(panelDepth));
  };
}

void ConfigTree::RedrawPanel(int depth, const PanelFill& fill) {
  // A menu opened since may have become the current window, so the panel takes its place back
  // before it is filled.
  PanelAt(depth).MakeCurrent();
  fill(PanelAt(depth));
}

// Each branch opens its panel and menu at depth 1, which is why the actions below use ItemAt(1)
// and PanelAt(1). The panels have fixed corners, while the menus follow the chosen item: with `at`
// = {10, 5}, item 1 opens its menu at 13, 7 and item 2 at 26, 4. The result is false for each
// item, so the calling menu stays open.
bool ConfigTree::ConfigurationMenuAction(int item, Point at) {
  const auto [x, y] = at;
  switch (item) {
    case 1:
      RunMenuWithPanel(
          1, {55, 3, 79, 4}, Fill(&RadioTypeScreens::ShowTypeAndCode, screens_.radioType), x + 3,
          y + 2, config_items::Misc(), [this](int i) { return MiscMenuAction(i); },
          MakeHelpAction(console_, help::kMiscMenu));
      break;
    case 2:
      RunMenuWithPanel(
          1, {48, 3, 79, 20}, Fill(&ChannelScreens::ShowPresenceList, screens_.channels), x + 16,
          y - 1, config_items::Channels(), [this](int i) { return ChannelMenuAction(i); },
          SingleTopicHelp(console_, help::kChannelMenu));
      break;
    case 3:
      RunMenuWithPanel(
          1, {46, 3, 79, 3},
          Fill(&SelectiveCallScreens::ShowSelectiveCallPresence, screens_.selectiveCalls), x + 3, y,
          config_items::YesNo(), [this](int i) { return SelectiveCallPresenceAction(i); },
          MakeHelpAction(console_, help::kSelectiveCallPresenceMenu));
      break;
    case 4:
      // These items need no submenu method of their own: Leaf hands each choice straight to the
      // screen, with the position and the panel of depth 1.
      RunMenuWithPanel(
          1, {44, 3, 79, 17},
          Fill(&FunctionalityScreens::ShowFunctionalities, screens_.functionalities), x - 2, y + 2,
          config_items::Functionalities(),
          Leaf(1, 1, Act(&FunctionalityScreens::FunctionalityAction, screens_.functionalities)),
          MakeHelpAction(console_, help::kFunctionalityMenu));
      break;
    case 5:
      RunMenuWithPanel(
          1, {53, 4, 72, 6}, Fill(&DisplayScreens::ShowDisplay, screens_.display), x + 3, y + 2,
          config_items::Display(), [this](int i) { return DisplayMenuAction(i); },
          MakeHelpAction(console_, help::kDisplayMenu));
      break;
    default:
      break;
  }
  return false;
}

bool ConfigTree::MiscMenuAction(int item) {
  const Point at = ItemAt(1);
  if (item == 1) {
    // The list opens at depth 2, over the menu still open at depth 1, but a choice is passed the
    // panel of depth 1, where the type and code are shown.
    RunMenu(
        2, at.X + 3, at.Y + 2, config_items::RadioTypes(),
        [this](int i) { return screens_.radioType.ChooseType(i, PanelAt(1)); },
        SingleTopicHelp(console_, help::kRadioTypeList));
  } else if (item == 2) {
    screens_.radioType.EnterAccessCode(at, PanelAt(1));
  }
  return false;
}

bool ConfigTree::ChannelMenuAction(int item) {
  const Point at = ItemAt(1);
  // Set before the question opens: the yes/no action receives the answer but not the channel, so
  // the shared state has to carry it.
  state_.currentChannel = item;
  // The question has a menu object of its own and leaves the levels alone. Init returns after the
  // answer, so the symbol computed below sees the channel plan as the user left it.
  channelPresenceMenu_.Init(
      at.X + 1, at.Y, config_items::YesNo(),
      [this](int i) {
        return screens_.channels.ChannelPresenceAction(i, channelPresenceMenu_.ItemPosition(),
                                                       PanelAt(1));
      },
      console_.palette().menuColours);
  // However the question was left, the display follows the channel plan.
  screens_.display.SetChannelSymbol(HighestPresentChannel(config_.channelPlan));
  return false;
}

bool ConfigTree::DisplayMenuAction(int item) {
  // Taken once for both items; each edits its display beside the chosen item and is given the
  // panel of depth 1 that shows the displays.
  const Point at = ItemAt(1);
  if (item == 1) screens_.display.BuildStandardDisplay(at, PanelAt(1));
  if (item == 2) screens_.display.BuildTelephoneDisplay(at, PanelAt(1));
  return false;
}

}  // namespace px3

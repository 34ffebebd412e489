#pragma once
// The four menu kinds: the bar on the top row, pull-down menus, option menus
// for longer texts and simple menus for short choices without help. A menu
// is modal: Init opens it, runs it until it closes, closes it and returns.
// What an item does is the caller's ItemAction: true closes the menu.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/process/stop.h"
#include "tui/item_list.h"
#include "tui/palette.h"
#include "tui/window.h"

namespace px3 {

using ItemAction = std::function<bool(int item)>;  // item from 1
using HelpAction = std::function<void(int item)>;

class Menu : public Window {
 public:
  explicit Menu(Console& console) : Window(console), hintLine_(console) {}
  // Unwinding closes in the same order as Done: the window, then the hint.
  ~Menu() override { CloseWindow(); }

  void Done() override;
  void Draw() override;
  virtual void DrawItems() = 0;
  virtual void NextItem();
  virtual void PreviousItem();
  // Screen position of the highlighted item, to open a sub-menu or a dialog
  // next to it. May be called from inside the running menu's ItemAction.
  virtual Point ItemPosition() = 0;
  // Reads keys until one of the menu's ending keys; true when the menu closes.
  virtual bool KeyRound();

  int current() const { return current_; }
  int count() const { return items_.Count(); }
  // Redraws the menu's own hint line, e.g. in colours just changed.
  void RedrawHint() {
    hintLine_.MakeCurrent();
    hintLine_.Draw();
  }

 protected:
  enum class Axis { kVertical, kHorizontal };
  struct Kind {
    Axis axis;
    bool escCloses;
    bool helpKey;
    int searchFailureCode;
  };

  void Prepare(std::vector<std::string> items, HelpAction help, const ColourSet& colours);
  void Run();
  const ColourSet& colours() const { return *colours_; }
  void SetNormalColours();
  void SetActiveColours();
  void SetFirstLetterColours();
  // Writes an item text highlighted, or with its first letter marked.
  void WriteItem(int item, const std::string& text);
  virtual Kind kind() const = 0;

  ItemList items_;
  HintLine hintLine_;
  int current_ = 1;
  int longest_ = 0;
  int totalLength_ = 0;
  ItemAction action_;
  HelpAction help_;

 private:
  bool FirstLetterSearch(std::uint8_t key);

  const ColourSet* colours_ = nullptr;
};

// Items stacked in a framed window below or beside their caller.
class VerticalMenu : public Menu {
 public:
  using Menu::Menu;
  void DrawItems() override;
  Point ItemPosition() override;

 protected:
  void Open(int x, int y, std::vector<std::string> items, ItemAction action, HelpAction help,
            const ColourSet& colours, bool shadow, std::string hint);
};

class PullDownMenu : public VerticalMenu {
 public:
  using VerticalMenu::VerticalMenu;
  // (x, y) is the top-left cell of the item area; texts up to 15 characters.
  void Init(int x, int y, std::vector<std::string> items, ItemAction action, HelpAction help,
            const ColourSet& colours);

 protected:
  Kind kind() const override { return {Axis::kVertical, true, true, kExitMenuSearch}; }
  virtual bool shadowed() const { return true; }
};

// A pull-down menu for longer texts (up to 30 characters), without shadow.
class OptionMenu : public PullDownMenu {
 public:
  using PullDownMenu::PullDownMenu;

 protected:
  bool shadowed() const override { return false; }
};

class SimpleMenu : public VerticalMenu {
 public:
  using VerticalMenu::VerticalMenu;
  // Short choices without help: F1 does nothing.
  void Init(int x, int y, std::vector<std::string> items, ItemAction action,
            const ColourSet& colours);

 protected:
  Kind kind() const override { return {Axis::kVertical, true, false, kExitHintOrList}; }
};

// The main menu on the top row. Esc does nothing; only an action returning
// true closes it.
class MenuBar : public Menu {
 public:
  using Menu::Menu;
  void Init(std::vector<std::string> items, ItemAction action, HelpAction help,
            const ColourSet& colours);
  void DrawItems() override;
  Point ItemPosition() override;
  int spacing() const { return spacing_; }

 protected:
  Kind kind() const override { return {Axis::kHorizontal, false, true, kExitMenuSearch}; }

 private:
  int spacing_ = 0;
};

}  // namespace px3

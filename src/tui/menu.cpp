/*
 * Runs modal menus on a text screen: an opening call stores the items, opens the hint line and
 * then the window, and reads keys until a round reports that the menu closes. Window::Init draws
 * through the virtual Draw, which ends in DrawItems, so Prepare must set the items, colours and
 * current_ before it. current_ counts from 1 and is shared by drawing, key handling and the calls
 * to the caller's actions.
 */
#include "tui/menu.h"

#include <algorithm>

#include "platform/process/stop.h"
#include "platform/terminal/keys.h"

namespace px3 {
namespace {

// Upper-casing for the first-letter search changes only a to z, so accented
// letters match only themselves.
std::uint8_t UpperAscii(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

void Menu::Prepare(std::vector<std::string> items, HelpAction help, const ColourSet& colours) {
  help_ = std::move(help);
  // Only the address is kept, so the caller's set must live as long as the menu draws.
  colours_ = &colours;
  console().HideCursor();
  current_ = 1;
  items_.Init();
  longest_ = totalLength_ = 0;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // The size is read before the move below, which leaves the string's content unspecified.
    longest_ = std::max(longest_, static_cast<int>(it->size()));
    totalLength_ += static_cast<int>(it->size());
    items_.Insert(std::move(*it));
  }
}

void Menu::Run() {
  while (!KeyRound()) {
  }
  Done();
}

void Menu::Done() {
  // The window closes before the hint line opened ahead of it, so a shadow
  // that reaches the bottom row does not leave the hint drawn.
  items_.Init();
  Window::Done();
  hintLine_.Done();
  // The whole screen becomes the region, not the one the caller had; a menu that ran this one from
  // its action takes its own back with Activate in KeyRound.
  console().SetOutputRegion(1, 1, console().screenColumns(), console().screenRows());
}

void Menu::SetNormalColours() {
  console().SetBackground(colours_->normalBackground);
  console().SetForeground(colours_->normalForeground);
}

void Menu::SetActiveColours() {
  console().SetBackground(colours_->activeBackground);
  console().SetForeground(colours_->activeForeground);
}

void Menu::SetFirstLetterColours() {
  console().SetBackground(colours_->firstLetterBackground);
  console().SetForeground(colours_->firstLetterForeground);
}

void Menu::WriteItem(int item, const std::string& text) {
  if (item == current_) {
    SetActiveColours();
    console().Write(text);
    SetNormalColours();
    return;
  }
  // substr(1) below would throw on an empty text.
  if (text.empty()) return;
  SetFirstLetterColours();
  console().Write(text[0]);
  SetNormalColours();
  console().Write(std::string_view(text).substr(1));
}

void Menu::Draw() {
  SetNormalColours();
  Window::Draw();
  DrawItems();
}

void Menu::NextItem() {
  current_ = current_ < count() ? current_ + 1 : 1;
  DrawItems();
}

void Menu::PreviousItem() {
  current_ = current_ > 1 ? current_ - 1 : count();
  DrawItems();
}

bool Menu::FirstLetterSearch(std::uint8_t key) {
  const Kind k = kind();
  if (!items_.Seek(current_ - 1) || items_.AtEnd())
    Stop(k.searchFailureCode, "position de menu hors de la liste");
  const std::uint8_t wanted = UpperAscii(key);
  // The search starts after the highlighted item and tests that one last: with 4 items and
  // current_ 3 it tries 4, 1, 2, 3. A letter that only the current item has is therefore still
  // found.
  int candidate = current_;
  for (int step = 0; step < count(); ++step) {
    candidate = candidate < count() ? candidate + 1 : 1;
    const std::string& text = items_.GetNth(candidate);
    if (!text.empty() && UpperAscii(static_cast<std::uint8_t>(text[0])) == wanted) {
      current_ = candidate;
      DrawItems();
      return true;
    }
  }
  return false;
}

bool Menu::KeyRound() {
  const Kind k = kind();
  const std::uint8_t forward = k.axis == Axis::kVertical ? keys::kDown : keys::kRight;
  const std::uint8_t backward = k.axis == Axis::kVertical ? keys::kUp : keys::kLeft;
  enum class End { kEnter, kEsc, kHelp };
  End end;
  for (;;) {
    std::uint8_t key = console().ReadKey();
    if (key == keys::kExtended) {
      // An extended key arrives as two reads; the second must be taken here, or it would pass for
      // a typed character in the next turn.
      const std::uint8_t scan = console().ReadKey();
      if (scan == forward) NextItem();
      else if (scan == backward) PreviousItem();
      if (scan == keys::kF1 && k.helpKey) { end = End::kHelp; break; }
      continue;
    }
    // A letter that finds an item counts as Enter and runs it at once. Codes below 32 skip the
    // search, so control keys reach the tests below.
    if (key >= 32 && FirstLetterSearch(key)) key = keys::kEnter;
    if (key == keys::kEnter) { end = End::kEnter; break; }
    if (key == keys::kEsc && k.escCloses) { end = End::kEsc; break; }
  }
  if (end == End::kEsc) return true;
  const int cx = console().WhereX(), cy = console().WhereY();
  bool result = false;
  if (end == End::kEnter) {
    result = action_ ? action_(current_) : false;
  } else if (help_) {
    help_(current_);
  }
  // The action or help may have left another output region. Activate also moves the cursor to the
  // top-left cell, so the saved position is set after it.
  Activate();
  console().GoToXY(cx, cy);
  return result;
}

void VerticalMenu::Open(int x, int y, std::vector<std::string> items, ItemAction action,
                        HelpAction help, const ColourSet& colours, bool shadow, std::string hint) {
  const int n = static_cast<int>(items.size());
  Prepare(std::move(items), std::move(help), colours);
  hintLine_.Init(hint);
  // With x 10, longest_ 15, y 3 and 4 items the inner area is (10, 3)-(24, 6). An empty list gives
  // a last row of y - 1, which Window::Init refuses.
  Window::Init(x, y, LastCell(x, longest_), LastCell(y, n),
               {.saveUnder = true, .framed = true, .shadow = shadow}, colours.normalBackground,
               colours.normalForeground);
  action_ = std::move(action);
  Run();
}

void VerticalMenu::DrawItems() {
  SetNormalColours();
  const Point tl = topLeft(), br = bottomRight();
  // One column and one row more, so a full-width last item does not scroll.
  console().SetOutputRegion(tl.X, tl.Y, br.X + 1, br.Y + 1);
  const auto width = static_cast<std::size_t>(br.X - tl.X + 1);
  for (int i = 1; i <= count(); ++i) {
    console().GoToXY(1, i);
    std::string text = items_.GetNth(i);
    // Padding to the window's width makes the highlight a full bar instead of ending with the
    // text.
    text.resize(width, ' ');
    WriteItem(i, text);
  }
  Activate();
}

Point VerticalMenu::ItemPosition() { return {topLeft().X, current_ + topLeft().Y - 1}; }

void PullDownMenu::Init(int x, int y, std::vector<std::string> items, ItemAction action,
                        HelpAction help, const ColourSet& colours) {
  Open(x, y, std::move(items), std::move(action), std::move(help), colours, shadowed(),
       PullDownMenuHint());
}

void SimpleMenu::Init(int x, int y, std::vector<std::string> items, ItemAction action,
                      const ColourSet& colours) {
  Open(x, y, std::move(items), std::move(action), nullptr, colours, true, SimpleMenuHint());
}

void MenuBar::Init(std::vector<std::string> items, ItemAction action, HelpAction help,
                   const ColourSet& colours) {
  const int n = static_cast<int>(items.size());
  Prepare(std::move(items), std::move(help), colours);
  // On 80 columns, 5 items of 40 characters in total get 8 cells each, drawn as 4 on either side.
  // The count is tested first to avoid dividing by zero.
  spacing_ = n > 0 ? (console().screenColumns() - totalLength_) / n : 0;
  hintLine_.Init(MenuBarHint());
  Window::Init(1, 1, console().screenColumns(), 1, WindowStyle{}, colours.normalBackground,
               colours.normalForeground);
  action_ = std::move(action);
  console().FlushKeyboard();
  Run();
}

void MenuBar::DrawItems() {
  SetNormalColours();
  console().GoToXY(1, 1);
  const std::string gap(static_cast<std::size_t>(std::max(0, spacing_ / 2)), ' ');
  for (int i = 1; i <= count(); ++i) {
    console().Write(gap);
    WriteItem(i, items_.GetNth(i));
    if (i < count()) console().Write(gap);
  }
}

Point MenuBar::ItemPosition() {
  int before = 0;
  for (int i = 1; i < current_; ++i) before += static_cast<int>(items_.GetNth(i).size());
  // With spacing_ 8, current_ 3 and earlier texts of 6 and 7 characters, the column is 1 + 4 + 16
  // + 13 = 34.
  return {1 + spacing_ / 2 + (current_ - 1) * spacing_ + before, 1};
}

}  // namespace px3

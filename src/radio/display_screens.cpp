/*
 * Shows the standard and telephone layouts and lets each be built again symbol by symbol. A build
 * starts construction_, runs a list whose action adds one symbol at a time and redraws the
 * construction window, then commits if the construction was finished. The layout is replaced only
 * by that commit, but the length of the channel symbol is written to the configuration while the
 * list is still open. Both builds share the one construction_, so each has to start it before its
 * list runs. Refusals from adding or committing are shown in the same error window.
 */
#include "radio/display_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "platform/text/cp437.h"
#include "radio/display_help.h"
#include "config/display_symbols.h"
#include "config/selcall_options.h"
#include "dialogs/number_dialogs.h"
#include "tui/menu.h"

namespace px3 {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kLightGrey = 15;

// The layouts' panel, as the menu tree opens it; the construction window
// takes its columns on its own row.
constexpr Rect kPanelArea = {53, 4, 72, 6};
// Apart from the panel's rows 4 to 6, so that the current layouts stay visible while a new one is
// built.
constexpr int kConstructionRow = 16;
// Where a construction refused for a missing mandatory symbol says so.
constexpr Point kMandatoryErrorAt = {30, 15};
constexpr int kLayoutColumn = 3;

constexpr std::string_view kEndOfEntry = "Fin de saisie";

void PanelColours(Console& console) {
  console.SetForeground(kBlack);
  console.SetBackground(kLightGrey);
}

void SymbolColours(Console& console) {
  console.SetForeground(console.palette().symbolColour);
  console.SetBackground(kBlack);
}

}  // namespace

// Blocks until a key is pressed, then closes the window and the hint, so callers need no clean-up.
void ShowDisplayError(Console& console, int x, int y, std::string_view t1, std::string_view t2) {
  HintLine hint(console);
  hint.Init("Appuyez sur une touche"_cp);
  // The texts are in code page 437, one byte to a character, so size() is also the width in
  // columns. With x = 30 and a longest text of 20, the window covers columns 25 to 45, one more
  // than the text needs.
  const int longer = static_cast<int>(std::max(t1.size(), t2.size()));
  const AlertColours& colours = console.palette().alertColours;
  Window window(console);
  window.Init(x - 5, y + 2, x + longer - 5, y + 3,
              {.saveUnder = true, .framed = true, .doubleLine = true}, colours.background,
              colours.foreground);
  window.SetTitle("erreur"_cp);
  console.GoToXY(1, 1);
  console.Write(t1);
  console.GoToXY(1, 2);
  console.Write(t2);
  console.Beep();
  console.Present();
  // The whole key is taken, so an extended key leaves no scan code behind.
  if (console.ReadKey() == 0) console.ReadKey();
  window.Done();
  hint.Done();
}

void ShowDisplayError(Console& console, Point at, const DisplayRefusal& refusal) {
  ShowDisplayError(console, at.X, at.Y, refusal.first, refusal.second);
}

void DisplayArea::SetChannelSymbol(int highestChannel) {
  // The qualifier picks the free function; the bare name would find this member, which does not
  // take a configuration.
  px3::SetChannelSymbol(config_, highestChannel);
}

void DisplayArea::ShowDisplay(Window& panel) {
  const DisplayConfig& display = config_.display;
  panel.MakeCurrent();
  PanelColours(console_);
  panel.SetTitle("Affichage standard");
  panel.SetBottomTitle("Aff. mode Tél."_cp);
  SymbolColours(console_);
  console_.GoToXY(kLayoutColumn, 1);
  console_.Write(LayoutText(display, display.standardDisplay, kDisplayCells));
  console_.GoToXY(kLayoutColumn, 3);
  if (TelephoneModeUsed(config_))
    console_.Write(LayoutText(display, display.telephoneDisplay, kDisplayCells));
  else
    console_.Write(" PAS D'AFFICHAGE");
  // The middle line becomes a separator joined to the frame on both sides.
  PanelColours(console_);
  // The frame lies outside the panel's own region, so a wider one is set for this line. Its column
  // 2 is screen column 52, just left of the panel's column 53, and its row 5 is the middle of rows
  // 4 to 6.
  console_.SetOutputRegion(51, 1, 75, 9);
  console_.GoToXY(2, 5);
  console_.Write("╠════════════════════╣"_cp);
  // Puts output back into the panel after the wider region.
  panel.MakeCurrent();
}

// Draws the cells placed so far, so it is called once before the list opens and again after each
// accepted symbol.
void DisplayArea::ShowConstruction(Window& window, std::string_view title) {
  window.MakeCurrent();
  PanelColours(console_);
  window.SetTitle(title);
  window.SetBottomTitle("construction");
  SymbolColours(console_);
  console_.GoToXY(kLayoutColumn, 1);
  console_.Write(LayoutText(config_.display, construction_.cells(), construction_.length()));
  PanelColours(console_);
}

// Writes straight into the configuration, before the symbol is placed and whether or not the
// construction is later committed. Two digits are taken without a question; one digit offers 1 to
// 2 cells, none offers 0 to 2.
void DisplayArea::ChooseChannelLength(Point at) {
  std::uint8_t& length = SymbolOf(config_.display, kSymbolChannel).length;
  const std::uint8_t digits = config_.channelPlan.channelDigits;
  length = digits;
  // With channels up to 9 the set may still show two digits; with none the
  // technician says how many cells to keep.
  if (digits == 0) AskNumber(console_, editor_, at.X - 5, at.Y, "Nombre de C", "0", "2", length);
  // Tests the saved digit count and not the length just typed, so at most one of the two questions
  // is asked.
  if (digits == 1) AskNumber(console_, editor_, at.X - 5, at.Y, "Nombre de C", "1", "2", length);
}

// The item number is passed on as the symbol number, and "Fin de saisie" follows the last symbol.
// The result is true once the construction is done, which closes the list.
bool DisplayArea::StandardChoice(int item, Point at, Window& window) {
  if (item == kSymbolHorn + 1) {
    construction_.Finish();
    return true;
  }
  if (item == kSymbolChannel) {
    // Checked before the length is asked for, so that a second "C" cannot change the length of the
    // one already placed.
    if (construction_.IsPlaced(kSymbolChannel)) {
      ShowDisplayError(console_, at, refusal::kChannelUsed);
      return construction_.done();
    }
    ChooseChannelLength(at);
  }
  if (auto refused = construction_.AddStandard(item))
    ShowDisplayError(console_, at, *refused);
  else
    ShowConstruction(window, "Affichage standard");
  return construction_.done();
}

bool DisplayArea::TelephoneChoice(int item, Point at, Window& window) {
  if (item == 4) {
    construction_.Finish();
    return true;
  }
  // The list is shorter than the symbol numbering: item 1 is the space, and items 2 and 3 become
  // symbols 10 and 11. A change in the order of the items must be matched here.
  const int symbol = item == 1 ? kSymbolSpace : item + 8;
  if (auto refused = construction_.AddTelephone(symbol))
    ShowDisplayError(console_, at, *refused);
  else
    ShowConstruction(window, "Affichage téléphone"_cp);
  return construction_.done();
}

void DisplayArea::BuildStandardDisplay(Point at, Window& panel) {
  Window prompt(console_);
  prompt.Init(at.X - 5, at.Y + 2, at.X + 14, at.Y + 2, {.saveUnder = true, .framed = true},
              kLightGrey, kBlack);
  console_.Write("Nouveau symbole :");
  construction_.StartStandard();
  // Noted before the list runs, because StandardChoice may change it; the comparison at the end
  // shows whether the layouts need rebuilding.
  const std::uint8_t channelLength = SymbolOf(config_.display, kSymbolChannel).length;

  Window window(console_);
  window.Init(kPanelArea.x1, kConstructionRow, kPanelArea.x2, kConstructionRow,
              {.saveUnder = true, .framed = true, .doubleLine = true}, kLightGrey, kBlack);
  ShowConstruction(window, "Affichage standard");

  std::vector<std::string> items;
  // StandardChoice relies on this order: the symbols must come in number order, with the end item
  // directly after the horn.
  for (int k = kSymbolSpace; k <= kSymbolHorn; ++k) items.push_back(SymbolItemText(k));
  items.emplace_back(kEndOfEntry);
  OptionMenu list(console_);
  list.Init(
      at.X + 17, at.Y + 2, std::move(items),
      [&](int item) { return StandardChoice(item, list.ItemPosition(), window); },
      MakeHelpAction(console_, help::kStandardSymbolList), console_.palette().menuColours);
  window.Done();

  bool committed = false;
  // Leaving the list before the construction is done skips the commit and keeps the old layout. A
  // commit can still be refused, and then too the old layout stays.
  if (construction_.done()) {
    if (auto refused = construction_.CommitStandard()) {
      ShowDisplayError(console_, kMandatoryErrorAt, *refused);
    } else {
      committed = true;
      ShowDisplay(panel);
    }
  }
  // A construction that did not replace the layout still keeps the length
  // of "C" it asked for: the layouts follow that length now, as the next
  // save and load would make them.
  if (!committed && SymbolOf(config_.display, kSymbolChannel).length != channelLength) {
    RebuildLayouts(config_.display);
    ShowDisplay(panel);
  }
  prompt.Done();
}

// Without a telephone mode it is refused before any window opens or the construction starts. No
// step here changes a symbol length, so unlike the standard build it has nothing to rebuild when
// the commit does not happen.
void DisplayArea::BuildTelephoneDisplay(Point at, Window& panel) {
  if (!TelephoneModeUsed(config_)) {
    ShowDisplayError(console_, at, refusal::kNoTelephoneMode);
    return;
  }
  Window prompt(console_);
  prompt.Init(at.X - 5, at.Y + 2, at.X + 14, at.Y + 2, {.saveUnder = true, .framed = true},
              kLightGrey, kBlack);
  construction_.StartTelephone();
  console_.Write("Nouveau symbole :");

  Window window(console_);
  window.Init(kPanelArea.x1, kConstructionRow, kPanelArea.x2, kConstructionRow,
              {.saveUnder = true, .framed = true, .doubleLine = true}, kLightGrey, kBlack);
  ShowConstruction(window, "Affichage téléphone"_cp);

  // TelephoneChoice decodes these by position, with the end of entry as item 4.
  std::vector<std::string> items = {SymbolItemText(kSymbolSpace), SymbolItemText(kSymbolInterface),
                                    SymbolItemText(kSymbolSubscriber), std::string(kEndOfEntry)};
  OptionMenu list(console_);
  list.Init(
      at.X + 17, at.Y + 2, std::move(items),
      [&](int item) { return TelephoneChoice(item, list.ItemPosition(), window); },
      MakeHelpAction(console_, help::kTelephoneSymbolList), console_.palette().menuColours);
  window.Done();

  if (construction_.done()) {
    if (auto refused = construction_.CommitTelephone())
      ShowDisplayError(console_, kMandatoryErrorAt, *refused);
    else
      ShowDisplay(panel);
  }
  prompt.Done();
}

}  // namespace px3

/*
 * Lists a directory in a framed window, moves a highlight over the entries and returns the text of
 * the one chosen. Choose runs the whole cycle: it opens the hint and the window, loads names_,
 * then draws a page and reads a key until an ending key comes. The methods share current_, a
 * 1-based index into names_: Forward and Back move it and refuse steps that would leave the list,
 * and DrawPage works out the page from it. PickFile and PickDirectory then adjust the leading mark
 * of the returned entry.
 */
#include "tui/choice_list.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "tui/host_path.h"
#include "platform/terminal/keys.h"

namespace px3 {
namespace {

constexpr std::uint8_t kCornerTopRight = 187;     // ╗
constexpr std::uint8_t kCornerBottomRight = 188;  // ╝

// Packs a text cell's colours: three bits of background above four of foreground. Background 15
// and foreground 1 give 0x71; the modulo keeps the top bit clear.
std::uint8_t Attribute(std::uint8_t background, std::uint8_t foreground) {
  return static_cast<std::uint8_t>(((background % 8) << 4) | (foreground & 0x0F));
}

// A path too long for the frame keeps its end, the part that tells where the
// user is, behind a leading "...".
std::string FitTitle(std::string title) {
  // The width is 55, so a 60-character title keeps its last 52 characters after the dots.
  constexpr auto kWidth = static_cast<std::size_t>(ChoiceList::kTitleWidth);
  if (title.size() <= kWidth) return title;
  return "..." + title.substr(title.size() - (kWidth - 3));
}

}  // namespace

std::string PickFileHint() {
  return HintText()
      .Key("Esc").Text(": annulation   "_cp)
      .Key(keys::kArrowUp).Text(" ")
      .Key(keys::kArrowDown).Text(" ")
      .Key(keys::kArrowLeft).Text(" ")
      .Key(keys::kArrowRight).Text(" ")
      .Key("PgUp").Text(" ")
      .Key("PgDn").Text(" ")
      .Key("Home").Text(": déplacements   "_cp)
      .Key(kEnterKey).Text(": validation"_cp)
      .str();
}

std::string PickDirectoryHint() {
  return HintText()
      .Key(keys::kArrowUp).Text(" ")
      .Key(keys::kArrowDown).Text(" ")
      .Key(keys::kArrowLeft).Text(" ")
      .Key(keys::kArrowRight).Text(" ")
      .Key("PgUp").Text(" ")
      .Key("PgDn").Text(" ")
      .Key("Home").Text(" ")
      .Key(kEnterKey).Text(": déplacements "_cp)
      .Key("F10").Text(": validation "_cp)
      .Key("Esc").Text(": sélection titre"_cp)
      .str();
}

void ChoiceList::SetWindowColours() {
  console().SetBackground(background());
  console().SetForeground(foreground());
}

void ChoiceList::SetSelectedColours() {
  const FileListColours& colours = console().palette().fileListColours;
  console().SetBackground(colours.selectedBackground);
  console().SetForeground(colours.selectedForeground);
}

ChoiceList::Choice ChoiceList::Choose(int x, int y, std::string_view mask,
                                      std::string_view directory, bool dirsOnly) {
  Console& c = console();
  const FileListColours& colours = c.palette().fileListColours;
  c.HideCursor();
  hintLine_.Init(dirsOnly ? PickDirectoryHint() : PickFileHint());
  Window::Init(x, y, LastCell(x, kInnerWidth), LastCell(y, kRows),
               {.saveUnder = true, .framed = true, .doubleLine = true}, colours.windowBackground,
               colours.windowForeground);

  std::string dir(directory);
  // An empty directory stays empty, since adding the slash would turn the current directory into
  // the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string shown = JoinPath(DirectoryPath(dir), dirsOnly ? std::string_view() : mask);
  c.SetForeground(colours.selectedBackground);
  SetTitle(FitTitle(ScreenText(shown)));
  c.SetForeground(colours.windowForeground);

  c.GoToXY(10, 10);
  c.Write("Veuillez patienter S.V.P."_cp);
  c.Present();  // reading a large or slow directory takes a while
  names_.Init(mask, dir, dirsOnly);
  // Tested after loading, when the window and hint are already open, so this early return has to
  // close them too.
  if (dirsOnly && names_.Count() == 0) {
    Done();
    return {Ending::kEsc, {}};
  }
  c.ClearRegion();
  // The same object can run several lists, so the highlight of an earlier one must not carry over.
  current_ = 1;

  Ending ending = Ending::kEsc;
  for (bool running = true; running;) {
    DrawPage();
    const std::uint8_t key = c.ReadKey();
    if (key == keys::kEnter || key == keys::kEsc) {
      ending = key == keys::kEnter ? Ending::kEnter : Ending::kEsc;
      break;
    }
    // Arrow and function keys arrive as two reads, this prefix and then the code. Other plain keys
    // are ignored and merely cause a redraw.
    if (key != keys::kExtended) continue;
    switch (c.ReadKey()) {
      case keys::kDown: Forward(kColumns); break;
      case keys::kUp: Back(kColumns); break;
      case keys::kRight: Forward(1); break;
      case keys::kLeft: Back(1); break;
      case keys::kPgUp:
        // On the first page the highlight climbs to the top row in its own column: 14 goes to 10,
        // 6, then 2. Further on it moves a full page, 50 to 6.
        if (current_ <= kPageSize) {
          while (current_ > kColumns) Back(kColumns);
        } else {
          Back(kPageSize);
        }
        break;
      case keys::kPgDn:
        // With fewer than 44 entries after it, the highlight goes down its own column as far as
        // entries exist: of 50, entry 9 ends on 49.
        if (names_.Count() - current_ < kPageSize) {
          while (current_ + kColumns <= names_.Count()) Forward(kColumns);
        } else {
          Forward(kPageSize);
        }
        break;
      case keys::kHome: current_ = 1; break;
      // An empty list has a count of 0, but current_ must stay at least 1.
      case keys::kEnd: current_ = std::max(1, names_.Count()); break;
      case keys::kF10:
        if (dirsOnly) {
          ending = Ending::kF10;
          running = false;
        }
        break;
      default: break;
    }
  }
  std::string entry;
  // The text has to be taken before Done, which releases the names. Enter on an empty list leaves
  // it empty.
  if (ending != Ending::kEsc && names_.Count() > 0) entry = names_.GetNth(current_);
  Done();
  return {ending, std::move(entry)};
}

std::string ChoiceList::PickFile(int x, int y, std::string_view mask,
                                 std::string_view directory) {
  Choice choice = Choose(x, y, mask, directory, false);
  std::string& entry = choice.entry;
  // The parent entry has no mark, so erasing its first character would turn "../" into "./".
  if (IsDirectoryEntry(entry) && !IsParentEntry(entry)) entry.erase(0, 1);
  return entry;
}

std::string ChoiceList::PickDirectory(int x, int y, std::string_view directory) {
  Choice choice = Choose(x, y, {}, directory, true);
  std::string& entry = choice.entry;
  if (entry.empty()) return entry;
  // Only the parent entry lacks the mark; Enter removes the mark, F10 keeps it.
  const bool marked = !IsParentEntry(entry);
  // The mark tells the caller which key was used: F10 returns it even on the parent entry, Enter
  // returns the entry without it.
  if (choice.ending == Ending::kF10 && !marked) entry.insert(entry.begin(), kDirectoryMark);
  if (choice.ending == Ending::kEnter && marked) entry.erase(0, 1);
  return entry;
}

void ChoiceList::Done() {
  // The window closes first: a list whose frame reaches the bottom row saved
  // the hint line's cells with its own.
  names_.Done();
  Window::Done();
  hintLine_.Done();
}

void ChoiceList::Forward(int n) {
  // A step is made whole or not at all, which keeps the column: from entry 9 of 10, moving down by
  // 4 changes nothing.
  if (current_ + n <= names_.Count()) current_ += n;
}

void ChoiceList::Back(int n) {
  if (n < current_) current_ -= n;
}

void ChoiceList::DrawPageMarks(bool entriesBefore, bool entriesAfter) {
  Console& c = console();
  const FileListColours& colours = c.palette().fileListColours;
  const std::uint8_t window = Attribute(colours.windowBackground, colours.windowForeground);
  const std::uint8_t selected = Attribute(colours.selectedBackground, colours.selectedForeground);
  const Point corner = outerBottomRight();
  const int top = outerTopLeft().Y;
  // Both corners are written on each call, so an arrow left by the previous page is replaced by
  // the frame character.
  c.PutCell(corner.X, corner.Y, entriesAfter ? keys::kArrowDown : kCornerBottomRight,
            entriesAfter ? selected : window);
  c.PutCell(corner.X, top, entriesBefore ? keys::kArrowUp : kCornerTopRight,
            entriesBefore ? selected : window);
}

void ChoiceList::DrawPage() {
  Console& c = console();
  Activate();
  SetWindowColours();
  const int n = names_.Count();
  int first = 1;
  int last = n;
  if (n > kPageSize) {
    // Integer division finds the page start: entries 45 to 88 give 45, and entry 100 gives 1 + 2 *
    // 44 = 89.
    first = 1 + (current_ - 1) / kPageSize * kPageSize;
    last = std::min(first + kPageSize - 1, n);
    DrawPageMarks(first > 1, last < n);
  }
  if (n > 0 && (first < 1 || first > n)) Stop(kExitHintOrList, "position hors de la liste de choix");

  const int onPage = last - first + 1;
  for (int k = 1; k <= onPage; ++k) {
    // Entries fill rows from left to right: k = 6 lands in the second column of row 2.
    c.GoToXY(1 + (k - 1) % kColumns * (kEntryCellWidth + 1), (k - 1) / kColumns + 1);
    c.Write(' ');
    const int entry = first + k - 1;
    std::string text = EntryScreenText(names_.GetNth(entry));
    // Padding to the full cell overwrites a longer name left there by the previous page; a longer
    // text is cut.
    text.resize(static_cast<std::size_t>(kEntryCellWidth), ' ');
    if (entry == current_) SetSelectedColours();
    c.Write(text);
    SetWindowColours();
    if (k % kColumns == 0) c.ClearToEndOfRow();  // the blank at column 57
  }
  // The rest of the last row used (its last column too) and every row below.
  const int rowsUsed = (onPage + kColumns - 1) / kColumns;
  // No entry has placed the cursor in this case, so it is set here for the clearing below.
  if (onPage == 0) c.GoToXY(1, 1);
  c.ClearToEndOfRow();
  // Row 1 counts as used even with no entries, because the call above has just cleared it.
  for (int row = std::max(rowsUsed, 1) + 1; row <= kRows; ++row) {
    c.GoToXY(1, row);
    c.ClearToEndOfRow();
  }
}

}  // namespace px3

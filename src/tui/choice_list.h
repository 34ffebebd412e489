#pragma once
// The choice list: a framed window that shows the names of a directory four
// to a row, eleven rows to a page, with one entry highlighted and moved by
// the arrow and paging keys. PickFile and PickDirectory run one list over
// one directory and close it again.
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/file_name_list.h"
#include "tui/window.h"

namespace px3 {

class ChoiceList : public Window {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kRows = 11;
  static constexpr int kPageSize = kColumns * kRows;  // 44 entries
  static constexpr int kInnerWidth = 57;
  // Longest title that stays on the frame's top line with its two blanks.
  static constexpr int kTitleWidth = kInnerWidth - 2;

  explicit ChoiceList(Console& console) : Window(console), hintLine_(console) {}
  // Unwinding closes in the same order as Done: the window, then the hint.
  ~ChoiceList() override { CloseWindow(); }

  enum class Ending { kEnter, kEsc, kF10 };
  struct Choice {
    Ending ending;
    std::string entry;  // the item text; empty after Esc or on an empty list
  };

  // Opens the list with its inner area's top-left at (x, y) over directory
  // ("" for the current one): the files matching mask and the directories,
  // or with dirsOnly the directories alone. Runs it until Enter or Esc (and
  // F10 with dirsOnly) and closes it. With dirsOnly a list without entries
  // closes at once as if Esc had been pressed.
  Choice Choose(int x, int y, std::string_view mask, std::string_view directory, bool dirsOnly);

  // A file name, a sub-directory ending in "/" (without its 255), the parent
  // entry "../", or the empty text after Esc or on an empty list.
  std::string PickFile(int x, int y, std::string_view mask, std::string_view directory);
  // Enter: a directory entry ending in "/" without its 255. F10: the entry
  // with a leading 255 (added to the parent entry). Esc, or no
  // sub-directory to show: the empty text.
  std::string PickDirectory(int x, int y, std::string_view directory);

  // Releases the names, closes the window, then the hint line opened before it.
  void Done() override;
  // Writes the page holding the highlighted entry and the page marks.
  virtual void DrawPage();
  // Moves the highlight n entries on, if that many follow; otherwise not at all.
  virtual void Forward(int n);
  // Moves the highlight n entries back, if n < current; otherwise not at all.
  virtual void Back(int n);

  int current() const { return current_; }
  const FileNameList& names() const { return names_; }

 private:
  void DrawPageMarks(bool entriesBefore, bool entriesAfter);
  void SetWindowColours();
  void SetSelectedColours();

  FileNameList names_;
  int current_ = 1;
  HintLine hintLine_;
};

// The hint lines of the two pickers.
std::string PickFileHint();
std::string PickDirectoryHint();

}  // namespace px3

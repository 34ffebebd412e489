#pragma once
// The names a choice list shows: the files of a directory that match a mask,
// then its parent and sub-directories. Each item keeps the full host name, so
// a name too long for its cell or not shown exactly on screen still opens the
// right file; EntryScreenText gives what the cell shows.
//
// Item texts:
//   a file:           its name
//   a sub-directory:  character 255, the name, then "/"
//   the parent:       "../" (no leading 255)
#include <string>
#include <string_view>

#include "tui/item_list.h"

namespace px3 {

inline constexpr char kDirectoryMark = '\xFF';  // shown as a blank
inline constexpr std::string_view kParentEntry = "../";
// Characters of a list cell after its leading blank.
inline constexpr int kEntryCellWidth = 13;

class FileNameList : public ItemList {
 public:
  // Reads directory ("" for the current one, otherwise ending with "/"):
  // unless dirsOnly, the regular files matching mask, sorted; then the parent
  // entry and the sub-directories, sorted with each text compared as though
  // it ended in "\" (with dirsOnly in the order of the directory search). A
  // directory that cannot be read gives an empty list.
  void Init(std::string_view mask, std::string_view directory, bool dirsOnly);
  // Sorted insertion: from the current position, moves on past every item
  // smaller than text (comparing character codes, a prefix being smaller),
  // then inserts before the current item.
  void Insert(std::string text) override;
  // Releases every entry; the list is empty again.
  void Done() { ItemList::Init(); }
};

bool IsDirectoryEntry(std::string_view entry);  // a sub-directory or the parent
bool IsParentEntry(std::string_view entry);
// The host name behind an entry: the file name, the sub-directory's name
// (without its mark and "/"), or ".." for the parent.
std::string EntryName(std::string_view entry);
// The entry as its cell shows it, in code page 437, at most 13 characters:
// a long file name is cut; a long directory name is cut before its "/".
std::string EntryScreenText(std::string_view entry);

}  // namespace px3

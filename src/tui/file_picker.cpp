#include "tui/file_picker.h"

#include "tui/choice_list.h"
#include "tui/file_name_list.h"
#include "tui/host_path.h"

namespace px3 {
namespace {

// The list's inner area's top-left on the screen.
constexpr int kListX = 10;
constexpr int kListY = 5;

}  // namespace

std::string BrowseForFile(Console& console, std::string_view mask, std::string& path) {
  std::string name;
  for (;;) {
    ChoiceList list(console);
    const ChoiceList::Choice choice = list.Choose(kListX, kListY, mask, path, false);
    if (!IsDirectoryEntry(choice.entry)) {
      name = choice.entry;  // a file, or empty after Esc
      break;
    }
    // Kept absolute and normal, so climbing through ".." shortens the path.
    path = DirectoryPath(JoinPath(path, EntryName(choice.entry)));
  }
  path = DirectoryPath(path);
  return name;
}

std::string BrowseForDirectory(Console& console, std::string_view start) {
  std::string path(start);
  for (;;) {
    ChoiceList list(console);
    const ChoiceList::Choice choice = list.Choose(kListX, kListY, {}, path, true);
    if (choice.entry.empty()) break;  // Esc, or nothing to go into: the one shown
    path = DirectoryPath(JoinPath(path, EntryName(choice.entry)));
    if (choice.ending == ChoiceList::Ending::kF10) break;
  }
  return DirectoryPath(path);
}

}  // namespace px3

#include "tui/file_name_list.h"

#include <algorithm>
#include <vector>

#include "tui/directory_search.h"
#include "tui/host_path.h"

namespace px3 {
namespace {

// A directory text compares as though it ended in "\" (code 92), the mark
// these lists have always ended directory names with, rather than "/" (47):
// so "AB1" and "ABC" sort before "AB", and "AB.C" before all three.
std::string DirectorySortText(std::string_view text) {
  std::string key(text);
  if (IsDirectoryEntry(key)) key.back() = '\\';
  return key;
}

bool DirectoryTextLess(const std::string& a, const std::string& b) {
  return DirectorySortText(a) < DirectorySortText(b);
}

}  // namespace

void FileNameList::Insert(std::string text) {
  while (!AtEnd() && CurrentText() < text) Next();
  ItemList::Insert(std::move(text));
}

void FileNameList::Init(std::string_view mask, std::string_view directory, bool dirsOnly) {
  ItemList::Init();
  Insert(std::string(1, '\0'));  // guard, smaller than any name
  // The search gives names in ascending order, so each sorted insertion
  // starts where the previous one left the list and ends one step later.
  const std::vector<DirectoryEntry> entries = SearchDirectory(directory);
  if (!dirsOnly) {
    for (const DirectoryEntry& e : entries)
      if (e.type == DirectoryEntry::Type::kFile && MatchesMask(e.name, mask)) Insert(e.name);
  }
  std::vector<std::string> directories;
  for (const DirectoryEntry& e : entries) {
    if (e.type != DirectoryEntry::Type::kDirectory) continue;
    directories.push_back(e.name == ".." ? std::string(kParentEntry)
                                         : kDirectoryMark + e.name + '/');
  }
  // Without dirsOnly the directories are sorted on their texts; with it they
  // keep the search order.
  if (!dirsOnly) std::sort(directories.begin(), directories.end(), DirectoryTextLess);
  for (std::string& d : directories) {
    Next();  // past the last name inserted: directories follow all files
    Insert(std::move(d));
  }
  First();
  Delete();  // the guard
}

bool IsDirectoryEntry(std::string_view entry) { return !entry.empty() && entry.back() == '/'; }

bool IsParentEntry(std::string_view entry) { return entry == kParentEntry; }

std::string EntryName(std::string_view entry) {
  if (IsParentEntry(entry)) return "..";
  if (IsDirectoryEntry(entry) && entry.front() == kDirectoryMark)
    return std::string(entry.substr(1, entry.size() - 2));
  return std::string(entry);
}

std::string EntryScreenText(std::string_view entry) {
  constexpr auto kWidth = static_cast<std::size_t>(kEntryCellWidth);
  if (IsParentEntry(entry)) return std::string(entry);
  std::string shown = ScreenText(EntryName(entry));
  if (!IsDirectoryEntry(entry)) {
    if (shown.size() > kWidth) shown.resize(kWidth);
    return shown;
  }
  if (shown.size() > kWidth - 2) shown.resize(kWidth - 2);
  return kDirectoryMark + shown + '/';
}

}  // namespace px3

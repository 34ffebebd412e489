/*
 * Keeps texts in a vector with an index as current position, which may equal the size to mean the
 * end marker; moves stop at both ends.
 */
#include "tui/item_list.h"

#include <cstdint>

#include "platform/process/stop.h"

namespace px3 {

void ItemList::Init() {
  items_.clear();
  current_ = 0;
}

void ItemList::Next() {
  if (current_ < items_.size()) ++current_;
}

void ItemList::Prev() {
  if (current_ > 0) --current_;
}

void ItemList::Insert(std::string text) {
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(current_), std::move(text));
}

void ItemList::Delete() {
  if (current_ < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(current_));
}

bool ItemList::Seek(int n) {
  // On an empty list -1 wraps to 65535, so the test passes and Next stays on the end marker. With
  // three items, -1 becomes 65535 > 2 and is refused.
  const auto last = static_cast<std::uint16_t>(Count() - 1);
  if (static_cast<std::uint16_t>(n) > last) return false;
  First();
  for (int i = 0; i < n; ++i) Next();
  return true;
}

std::string ItemList::GetCurrent() const { return AtEnd() ? std::string() : items_[current_]; }

const std::string& ItemList::GetNth(int n) const {
  if (n < 1 || n > Count()) Stop(kExitItemNumber, "numéro d'élément hors de la liste");
  return items_[static_cast<std::size_t>(n - 1)];
}

}  // namespace px3

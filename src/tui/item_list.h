#pragma once
// An ordered list of texts with a movable current position and an end
// marker after the last item. Menus keep their items in one; the file
// picker's name list derives from it.
#include <cstddef>
#include <string>
#include <vector>

namespace px3 {

class ItemList {
 public:
  virtual ~ItemList() = default;

  void Init();  // empty list, current on the end marker
  void First() { current_ = 0; }
  virtual void Next();
  virtual void Prev();
  // Places the text before the current position; it becomes current.
  virtual void Insert(std::string text);
  // Removes the current item (not the end marker); the next one becomes current.
  void Delete();
  int Count() const { return static_cast<int>(items_.size()); }
  // Moves to item n counted from 0; false when n > Count - 1 compared as
  // unsigned 16-bit values (so Seek(0) on an empty list lands on the end marker).
  bool Seek(int n);
  // The current item's text, empty on the end marker.
  std::string GetCurrent() const;
  // The text of item n counted from 1; outside the list the program stops (220).
  const std::string& GetNth(int n) const;
  bool AtEnd() const { return current_ == items_.size(); }
  std::size_t currentIndex() const { return current_; }

 protected:
  const std::string& CurrentText() const { return items_[current_]; }

 private:
  std::vector<std::string> items_;
  std::size_t current_ = 0;  // items_.size() is the end marker
};

}  // namespace px3

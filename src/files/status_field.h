#pragma once
// The status field: the name of the current configuration file, shown on
// row 24 in columns 1 to 14, black on light grey, while the main menu runs.
#include <string_view>

#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

class StatusField {
 public:
  explicit StatusField(Console& console) : console_(console), window_(console) {}

  // Opens the field over what lies there; Close puts that back.
  void Open();
  void Close() { window_.Done(); }
  bool isOpen() const { return window_.isOpen(); }

  // Rewrites the field with a host file name from its second column on, cut
  // to the field. Does nothing while the field is closed.
  void ShowStatusFileName(std::string_view statusFileName);

 private:
  Console& console_;
  Window window_;
};

}  // namespace px3

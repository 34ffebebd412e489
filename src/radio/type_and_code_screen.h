#pragma once
// The "Divers" screen: the window with the radio type and the access code,
// the menu that changes them, the type list and the access code dialog.
#include "image/area_type_and_code.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

class TypeAndCodeScreen {
 public:
  TypeAndCodeScreen(Console& console, EditorState& editor, TypeAndCode& typeAndCode);

  // The item "Divers" of the configuration menu, whose highlighted item is
  // at (x, y): opens the type window and runs its menu until Esc.
  void Run(int x, int y);

  // Rewrites the two lines of the type window.
  void ShowTypeAndCode();
  // The menu's item action: 1 the type list, 2 the access code dialog.
  bool MiscMenuAction(int item);
  // The type list's item action: type k - 1, its band, the window redrawn.
  bool ChooseType(int item);
  // The access code dialog, for a menu item at (x, y).
  void EnterAccessCode(int x, int y);

 private:
  Console& console_;
  EditorState& editor_;
  TypeAndCode& typeAndCode_;
  Window typeWindow_;
  OptionMenu miscMenu_;
  OptionMenu typeList_;
};

}  // namespace px3

#pragma once
// The "Divers" screen: the window with the radio type and the access code,
// the menu that changes them, the type list and the access code dialog.
#include "area_ports/config_screens.h"
#include "image/area_type_and_code.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// The "Divers" operations on the panel the configuration menu opens for
// them: the type and the code shown, a type chosen, a new code typed.
class RadioTypeArea : public RadioTypeScreens {
 public:
  RadioTypeArea(Console& console, EditorState& editor, TypeAndCode& typeAndCode);

  // Rewrites the two lines of the panel.
  void ShowTypeAndCode(Window& panel) override;
  // The type list's item action: type item - 1, its band, the panel
  // rewritten; the list closes.
  bool ChooseType(int item, Window& panel) override;
  // The access code dialog, below the menu item at `at`.
  void EnterAccessCode(Point at, Window& panel) override;

 private:
  Console& console_;
  EditorState& editor_;
  TypeAndCode& typeAndCode_;
};

}  // namespace px3

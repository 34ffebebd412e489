#pragma once
// The screens of "Affichage": the panel that shows both layouts, the menu
// of the two modes and the constructions of the standard and telephone
// layouts.
#include <string_view>

#include "image/radio_config.h"
#include "radio/display_construction.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// The error window of the display screens, two rows below (x, y): t1 and t2
// in the alert colours, the alert beep, and a key to close it.
void ShowDisplayError(Console& console, int x, int y, std::string_view t1, std::string_view t2);
void ShowDisplayError(Console& console, Point at, const DisplayRefusal& refusal);

class DisplayEditor {
 public:
  DisplayEditor(Console& console, EditorState& editor, RadioConfig& config)
      : console_(console), editor_(editor), config_(config), construction_(config.display) {}
  DisplayEditor(const DisplayEditor&) = delete;
  DisplayEditor& operator=(const DisplayEditor&) = delete;

  // The whole "Affichage" item, `at` being the highlighted item of the
  // configuration menu: the panel, the layouts in it and the mode menu.
  void Run(Point at);

  // Opens the information panel of the layouts (columns 53-72, rows 4-6).
  void OpenPanel(Window& panel);
  // Rewrites both layouts into the open panel.
  void ShowDisplay(Window& panel);
  // Item action of "Mode Normal" / "Mode Téléphone"; `at` is that item.
  bool DisplayMenuAction(int item, Point at, Window& panel);
  // The constructions; `at` is the highlighted item of the mode menu. A
  // finished construction replaces its layout and rewrites the panel.
  void BuildStandardDisplay(Point at, Window& panel);
  void BuildTelephoneDisplay(Point at, Window& panel);

  const DisplayConstruction& construction() const { return construction_; }

 private:
  bool TelephoneModeUsed() const;
  void ShowConstruction(Window& window, std::string_view title);
  // The standard list's item action; `at` is the item.
  bool StandardChoice(int item, Point at, Window& window);
  bool TelephoneChoice(int item, Point at, Window& window);
  // The length of the channel symbol, from the digits that the channels need.
  void ChooseChannelLength(Point at);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  DisplayConstruction construction_;
};

}  // namespace px3

#pragma once
// The sequence screens: the panels of the regular sequences (with the
// legend of the tone colours) and of the special sequences, and the edits
// their menus offer on one sequence. The menu tree opens the panels and the
// menus; every edit asks through the value entry dialogs, changes the
// sequence through the sequence operations and writes the panel anew.
// Sequences are named by number: 1..8 regular, 9..12 special 1..4.
#include "area_ports/config_screens.h"
#include "image/radio_config.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// Where the tone, duration and flag dialogs of the sequence screens open.
inline constexpr Point kSequenceDialogAt{17, 21};

class SequenceArea : public SequenceScreens {
 public:
  // currentSequence (1..8) and currentSpecial (1..4) are the regular and
  // special sequences the menu tree last chose.
  SequenceArea(Console& console, EditorState& editor, RadioConfig& config,
               const int& currentSequence, const int& currentSpecial)
      : console_(console),
        editor_(editor),
        config_(config),
        currentSequence_(currentSequence),
        currentSpecial_(currentSpecial) {}
  SequenceArea(const SequenceArea&) = delete;
  SequenceArea& operator=(const SequenceArea&) = delete;

  // The eight regular sequences and the legend (panel columns 37-79, rows
  // 3-19), or the four special ones (columns 36-79, rows 3-11).
  void ShowRegularSequences(Window& panel) override;
  void ShowSpecialSequences(Window& panel) override;
  // The edit an editing menu item names, on the chosen sequence; every edit
  // leaves its menu open.
  bool EditRegularSequence(SequenceEdit edit, Point at, Window& panel) override;
  bool EditSpecialSequence(SequenceEdit edit, Point at, Window& panel) override;

 private:

  // `at` is the highlighted item of the editing menu, `panel` the sequence
  // panel. Changing a standard or durations ends the common standard of
  // simplified programming, whether or not a value was given.
  // The list of tone standards two columns right of and two rows below `at`.
  void ChooseStandard(int number, Point at, Window& panel);
  // New tones; an empty answer leaves the sequence. The variable-tone counts
  // follow a regular sequence's new tones.
  void EnterTones(int number, Window& panel);
  void EnterDurations(int number, Window& panel);
  // Regular sequences only: a yes/no question per tone, the power-on display
  // question for the identity.
  void EnterVariableTones(int number, Window& panel);
  // No tone left ("FFFFF", count 0).
  void DeleteTones(int number, Window& panel);

  bool Edit(SequenceEdit edit, int number, Point at, Window& panel);
  void EndCommonStandard();
  void Redraw(int number, Window& panel);

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  const int& currentSequence_;
  const int& currentSpecial_;
};

}  // namespace px3

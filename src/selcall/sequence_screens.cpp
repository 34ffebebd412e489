#include "selcall/sequence_screens.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/number_dialogs.h"
#include "dialogs/tone_dialogs.h"
#include "platform/text/cp437.h"
#include "selcall/sequence_help.h"
#include "config/sequence_ops.h"
#include "selcall/sequence_view.h"
#include "tui/menu.h"

namespace px3 {
namespace {

constexpr std::uint8_t kPanelForeground = 0;
constexpr std::uint8_t kPanelBackground = 15;

// The standard list opens two columns right of and two rows below the item.
constexpr Point kStandardListOffset{2, 2};


bool IsRegular(int number) { return number >= 1 && number <= kRegularSequenceCount; }

void PanelColours(Console& console) {
  console.SetForeground(kPanelForeground);
  console.SetBackground(kPanelBackground);
}

// Goes back to the panel colours after the text, so that the legend words written next are not
// shown in the tone colours.
void WriteInColours(Console& console, const ToneColours& colours, std::string_view text) {
  console.SetForeground(colours.foreground);
  console.SetBackground(colours.background);
  console.Write(text);
  PanelColours(console);
}

}  // namespace

void SequenceArea::ShowRegularSequences(Window& panel) {
  // A panel that is not open is skipped, so an edit may ask for a redraw without checking first.
  if (!panel.isOpen()) return;
  // The panel has to be current before the clearing and writing, which go through the shared
  // console and not through the window object.
  panel.MakeCurrent();
  console_.ClearRegion();
  for (const VariableToneSequence& sequence : config_.toneSequences.sequences)
    ShowSequence(console_, sequence, true);
  const Palette& palette = console_.palette();
  WriteInColours(console_, palette.variableToneColours, " X ");
  console_.Write(" : ton variable ");
  WriteInColours(console_, palette.fixedToneColours, " X ");
  console_.Write(" : ton fixe ");
}

void SequenceArea::ShowSpecialSequences(Window& panel) {
  if (!panel.isOpen()) return;
  panel.MakeCurrent();
  console_.ClearRegion();
  for (const ToneSequence& sequence : config_.toneSequences.specialSequences)
    ShowSequence(console_, sequence, true);
}

bool SequenceArea::EditRegularSequence(SequenceEdit edit, Point at, Window& panel) {
  return Edit(edit, currentSequence_, at, panel);
}

bool SequenceArea::EditSpecialSequence(SequenceEdit edit, Point at, Window& panel) {
  // Special sequences are chosen as 1..4 but edited as 9..12: special 2 becomes 10. The chosen
  // number is held by reference and read at the moment of the edit.
  return Edit(edit, kRegularSequenceCount + currentSpecial_, at, panel);
}

bool SequenceArea::Edit(SequenceEdit edit, int number, Point at, Window& panel) {
  switch (edit) {
    case SequenceEdit::kStandard:
      ChooseStandard(number, at, panel);
      break;
    case SequenceEdit::kTones:
      EnterTones(number, panel);
      break;
    case SequenceEdit::kDurations:
      EnterDurations(number, panel);
      break;
    case SequenceEdit::kVariables:
      EnterVariableTones(number, panel);
      break;
    case SequenceEdit::kDelete:
      DeleteTones(number, panel);
      break;
  }
  return false;
}

void SequenceArea::Redraw(int number, Window& panel) {
  if (IsRegular(number))
    ShowRegularSequences(panel);
  else
    ShowSpecialSequences(panel);
}

// Once one sequence may have its own standard or durations, the common values no longer describe
// them all, so the standard is marked as mixed and the common duration is reset to 0.
void SequenceArea::EndCommonStandard() {
  config_.programmingMode.commonStandard = kMixedStandards;
  config_.programmingMode.commonToneDuration = 0;
}

void SequenceArea::ChooseStandard(int number, Point at, Window& panel) {
  ToneSequence* sequence = SequenceByNumber(config_.toneSequences, number);
  // An unknown number returns before anything is touched, so the common standard survives in that
  // case.
  if (sequence == nullptr) return;
  // The list closes before the panel is written again, so that the cells it
  // puts back cannot hide the new standard.
  std::optional<std::uint8_t> chosen;
  OptionMenu list(console_);
  list.Init(
      at.X + kStandardListOffset.X, at.Y + kStandardListOffset.Y, StandardListItems(),
      [&chosen](int item) {
        // List items count from 1 and standard codes from 0: item 4, "ZVEI 3", is stored as 3. If
        // the list is left without a choice, `chosen` stays empty and the sequence keeps its
        // standard.
        chosen = static_cast<std::uint8_t>(item - 1);
        return true;
      },
      MakeHelpAction(console_, help::kToneStandardList), console_.palette().menuColours);
  if (chosen) {
    SetStandard(*chosen, *sequence);
    Redraw(number, panel);
  }
  EndCommonStandard();
}

void SequenceArea::EnterTones(int number, Window& panel) {
  if (SequenceByNumber(config_.toneSequences, number) == nullptr) return;
  std::string tones;
  AskToneSequence(console_, editor_, kSequenceDialogAt.X, kSequenceDialogAt.Y, tones);
  if (tones.empty()) return;
  SetSequenceTones(config_, number, tones);
  Redraw(number, panel);
}

void SequenceArea::EnterDurations(int number, Window& panel) {
  ToneSequence* sequence = SequenceByNumber(config_.toneSequences, number);
  if (sequence == nullptr) return;
  ToneFlags changed{};
  // The dialog works on a copy. Only positions it marks in `changed` are written back, so the
  // other durations stay as they were. Values are in the stored unit of 10 ms.
  std::array<std::uint8_t, kToneCount> durations = sequence->durations;
  AskToneDurations(console_, editor_, kSequenceDialogAt.X, kSequenceDialogAt.Y,
                   ToneCount(*sequence), changed, durations);
  SetDurations(changed, durations, *sequence);
  Redraw(number, panel);
  EndCommonStandard();
}

void SequenceArea::EnterVariableTones(int number, Window& panel) {
  if (!IsRegular(number)) return;
  VariableToneSequence& sequence = RegularSequence(config_.toneSequences, number);
  const ToneQuestion question =
      number == kIdentitySequence ? ToneQuestion::kShownAtPowerOn : ToneQuestion::kVariable;
  // Positions after the tones in use are not asked and are taken as false.
  ToneFlags flags{};
  AskToneFlags(console_, kSequenceDialogAt.X, kSequenceDialogAt.Y, question, ToneCount(sequence),
               flags);
  SetSequenceVariableTones(config_, number, flags);
  Redraw(number, panel);
}

void SequenceArea::DeleteTones(int number, Window& panel) {
  if (SequenceByNumber(config_.toneSequences, number) == nullptr) return;
  SetSequenceTones(config_, number, "");
  Redraw(number, panel);
}

}  // namespace px3

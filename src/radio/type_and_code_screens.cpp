/*
 * Shows the radio type and the access code on two rows of a panel and applies changes to them.
 * ChooseType and EnterAccessCode both write to the shared TypeAndCode first, then redraw through
 * ShowTypeAndCode, so the panel follows the stored values. The panel belongs to the caller, while
 * the code dialog opens and closes its own window and hint line.
 */
#include "radio/type_and_code_screens.h"

#include "image/band_table.h"
#include "platform/text/cp437.h"
#include "config/radio_type.h"

namespace px3 {
namespace {

constexpr std::uint8_t kDialogBackground = 15;
constexpr std::uint8_t kDialogForeground = 0;

}  // namespace

RadioTypeArea::RadioTypeArea(Console& console, EditorState& editor,
                                     TypeAndCode& typeAndCode)
    : console_(console), editor_(editor), typeAndCode_(typeAndCode) {}

void RadioTypeArea::ShowTypeAndCode(Window& panel) {
  const auto lines = TypeAndCodeLines(typeAndCode_);
  // Must come first: the positions below count from the current window, which is the dialog's when
  // EnterAccessCode calls this.
  panel.MakeCurrent();
  console_.GoToXY(1, 1);
  console_.Write(lines[0]);
  console_.ClearToEndOfRow();
  // The code is written as stored: a control code from an image shows as
  // its character instead of moving the cursor.
  const std::size_t label = lines[1].size() - typeAndCode_.accessCode.size();
  console_.GoToXY(1, 2);
  console_.Write(std::string_view(lines[1]).substr(0, label));
  // The row is cleared before the code is poked, as clearing afterwards could erase it. The label
  // is what precedes the code at the end of the line: 20 characters with an 8-digit code leave 12.
  console_.ClearToEndOfRow();
  console_.PokeText(std::string_view(lines[1]).substr(label));
}

bool RadioTypeArea::ChooseType(int item, Window& panel) {
  SelectRadioType(item, typeAndCode_);
  ShowTypeAndCode(panel);
  return true;
}

void RadioTypeArea::EnterAccessCode(Point at, Window& panel) {
  const int x = at.X, y = at.Y;
  Window window(console_);
  HintLine hint(console_);
  // The single row is 23 columns wide, from x - 5 to x + 17: 15 for the prompt and 8 for the
  // digits.
  window.Init(x - 5, y + 2, x + 17, y + 2, {.saveUnder = true, .framed = true}, kDialogBackground,
              kDialogForeground);
  hint.Init("Entrez votre nouveau code à 8 chiffres"_cp);
  window.MakeCurrent();
  console_.ShowCursor();
  console_.Write("Nouveau code : ");
  const EditOptions options{.allowed = DigitChars(),
                            .maxLength = static_cast<int>(kAccessCodeLength),
                            .fullLengthRequired = true};
  const std::string entry = EditLine(console_, editor_, options);
  // A refused entry leaves the panel as it was; the cursor, window and hint are put back either
  // way.
  if (ApplyAccessCodeEntry(entry, typeAndCode_)) ShowTypeAndCode(panel);
  console_.HideCursor();
  window.Done();
  hint.Done();
}

}  // namespace px3

/*
 * Runs the window that shows the radio type and access code, together with the menu that edits
 * them. Run opens the window, draws it and hands control to the menu, whose actions open the type
 * list or the code dialog. Both change the shared TypeAndCode object and then redraw the window
 * from it. The redraw writes into typeWindow_, so that window has to be open whenever an action
 * runs.
 */
#include "radio/type_and_code_screen.h"

#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "image/band_table.h"
#include "platform/cp437.h"
#include "radio/radio_type.h"

namespace px3 {
namespace {

constexpr std::uint8_t kPanelBackground = 15;
constexpr std::uint8_t kPanelForeground = 0;

}  // namespace

TypeAndCodeScreen::TypeAndCodeScreen(Console& console, EditorState& editor,
                                     TypeAndCode& typeAndCode)
    : console_(console),
      editor_(editor),
      typeAndCode_(typeAndCode),
      typeWindow_(console),
      miscMenu_(console),
      typeList_(console) {}

void TypeAndCodeScreen::Run(int x, int y) {
  // The inner area has 25 columns and two rows, enough for a 16-character label with an
  // eight-digit code.
  typeWindow_.Init(55, 3, 79, 4, true, true, true, false, kPanelBackground, kPanelForeground);
  ShowTypeAndCode();
  miscMenu_.Init(x + 3, y + 2, {"Type de poste", std::string("Code d'accès"_cp)},
                 [this](int item) { return MiscMenuAction(item); },
                 MakeHelpAction(console_, help::kMiscMenu), console_.palette().menuColours);
  typeWindow_.Done();
}

void TypeAndCodeScreen::ShowTypeAndCode() {
  const auto lines = TypeAndCodeLines(typeAndCode_);
  typeWindow_.MakeCurrent();
  console_.GoToXY(1, 1);
  console_.Write(lines[0]);
  console_.ClearToEndOfRow();
  // The code is written as stored: a control code from an image shows as
  // its character instead of moving the cursor.
  const std::size_t label = lines[1].size() - typeAndCode_.accessCode.size();
  // With an eight-digit code the line has 24 characters, so the label is the first 16. The rest of
  // the row is cleared before PokeText, which removes the old code without touching the new one.
  console_.GoToXY(1, 2);
  console_.Write(std::string_view(lines[1]).substr(0, label));
  console_.ClearToEndOfRow();
  console_.PokeText(std::string_view(lines[1]).substr(label));
}

bool TypeAndCodeScreen::MiscMenuAction(int item) {
  const Point p = miscMenu_.ItemPosition();
  if (item == 1) {
    std::vector<std::string> types(kRadioTypeItems.begin(), kRadioTypeItems.end());
    typeList_.Init(p.X + 3, p.Y + 2, std::move(types),
                   [this](int type) { return ChooseType(type); },
                   SingleTopicHelp(console_, help::kRadioTypeList),
                   console_.palette().menuColours);
  } else if (item == 2) {
    EnterAccessCode(p.X, p.Y);
  }
  // Returning false keeps this menu open, so type and code can be changed in one visit; ChooseType
  // returns true and closes its list.
  return false;
}

bool TypeAndCodeScreen::ChooseType(int item) {
  SelectRadioType(item, typeAndCode_);
  ShowTypeAndCode();
  return true;
}

void TypeAndCodeScreen::EnterAccessCode(int x, int y) {
  Window window(console_);
  HintLine hint(console_);
  // The 23 columns from x - 5 to x + 17 hold the 15 characters of the prompt and eight digits
  // exactly.
  window.Init(x - 5, y + 2, x + 17, y + 2, true, true, false, false, kPanelBackground,
              kPanelForeground);
  hint.Init("Entrez votre nouveau code à 8 chiffres"_cp);
  window.MakeCurrent();
  console_.ShowCursor();
  console_.Write("Nouveau code : ");
  const EditOptions options{.allowed = DigitChars(),
                            .maxLength = static_cast<int>(kAccessCodeLength),
                            .fullLengthRequired = true};
  const std::string entry = EditLine(console_, editor_, options);
  // A rejected entry changes nothing, so the window needs no redraw.
  if (ApplyAccessCodeEntry(entry, typeAndCode_)) ShowTypeAndCode();
  console_.HideCursor();
  window.Done();
  hint.Done();
}

}  // namespace px3

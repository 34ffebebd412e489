#include "checks/printout.h"

#include <algorithm>
#include <memory>

#include "checks/printout_text.h"
#include "image/image_map.h"
#include "platform/cp437.h"
#include "tui/alert.h"
#include "tui/keys.h"
#include "tui/window.h"

namespace px3 {
namespace {

constexpr std::uint8_t kSerialBackground = 15;
constexpr std::uint8_t kSerialForeground = 0;
constexpr std::size_t kReasonWidth = 60;

// Waits for the printer; false when the user gave up with Esc.
bool WaitUntilReady(Console& console, Printer& printer) {
  Window window(console);
  HintLine hint(console);
  bool escape = false;
  while (!printer.IsReady()) {
    if (!window.isOpen()) {
      console.Beep();
      const AlertColours& colours = console.palette().alertColours;
      window.Init(15, 7, 55, 7, true, true, false, false, colours.background, colours.foreground);
      hint.Init(HintText().Key("Esc").Text(" : abandon de l'impression"_cp));
      window.MakeCurrent();
      console.Write("           imprimante non prête"_cp);
      console.Present();
    }
    console.clock().WaitFor(kPrinterPollMs, [&] { return console.KeyPressed(); });
    if (console.KeyPressed() && console.ReadKey() == keys::kEsc) {
      escape = true;
      break;
    }
  }
  if (window.isOpen()) {
    window.Done();
    hint.Done();
  }
  return !escape;
}

// The alert of a failed printout, with the system's reason under it.
void ShowPrintError(Console& console, const std::string& problem) {
  std::string reason = Utf8ToCp437(problem);
  if (reason.size() > kReasonWidth) reason.resize(kReasonWidth);
  const std::string text = "  erreur d'impression";
  const int width = static_cast<int>(std::max(text.size(), reason.size() + 1));
  if (reason.empty()) {
    ShowAlert(console, 15, 7, 15 + width, 7, text);
    return;
  }
  ShowAlert(console, 10, 7, 10 + width, 8, text + "\r\n " + reason);
}

}  // namespace

std::string AskSerialNumber(Console& console, EditorState& editor) {
  Window window(console);
  HintLine hint(console);
  window.Init(17, 7, 51, 7, true, true, false, false, kSerialBackground, kSerialForeground);
  hint.Init(HintText()
                .Key("Esc")
                .Text(" : pas de numéro de série "_cp)
                .Key('E')
                .Text("ntrez un nombre à 6 chiffres"_cp));
  window.MakeCurrent();
  console.ShowCursor();
  console.Write("Numéro de série : "_cp);
  EditOptions options;
  options.allowed = DigitChars();
  options.maxLength = static_cast<int>(kSerialNumberLength);
  options.fullLengthRequired = true;
  std::string serial = EditLine(console, editor, options);
  console.HideCursor();
  window.Done();
  hint.Done();
  return serial;
}

PrintOutcome PrintConfiguration(Console& console, EditorState& editor, Printer& printer,
                                const PrintSource& source) {
  const std::string serial = AskSerialNumber(console, editor);
  if (!WaitUntilReady(console, printer)) return PrintOutcome::kAbandoned;
  std::string problem;
  std::unique_ptr<PrintJob> job = printer.Start(problem);
  bool printed = job != nullptr;
  if (printed) {
    printed = job->Write(PrintoutHeader(source.fileName, source.image[kRadioTypeIndex], serial)) &&
              job->Write(PrintImageTables(source.image, source.display)) && job->Finish();
    problem = job->problem();
  }
  if (printed) return PrintOutcome::kPrinted;
  ShowPrintError(console, problem);
  return PrintOutcome::kFailed;
}

}  // namespace px3

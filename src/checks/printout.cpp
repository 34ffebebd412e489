#include "checks/printout.h"

#include <algorithm>
#include <memory>

#include "config/printout_text.h"
#include "image/image_map.h"
#include "platform/text/cp437.h"
#include "tui/alert.h"
#include "platform/terminal/keys.h"
#include "tui/window.h"

namespace px3 {
namespace {

constexpr std::uint8_t kSerialBackground = 15;
constexpr std::uint8_t kSerialForeground = 0;
constexpr std::size_t kReasonWidth = 60;

// What the printer's own waits (a spooler that does not answer, a device
// that takes no more) watch while the printout is on its way: Esc gives them
// up; other keys are dropped, as at the notice.
class PrinterWaitsWatched {
 public:
  PrinterWaitsWatched(Console& console, Printer& printer) : printer_(printer) {
    printer_.Watch({&console.clock(), [this, &console] {
                      while (!stopped_ && console.KeyPressed())
                        stopped_ = console.ReadKey() == keys::kEsc;
                      return stopped_;
                    }});
  }
  ~PrinterWaitsWatched() { printer_.Watch({}); }
  PrinterWaitsWatched(const PrinterWaitsWatched&) = delete;
  PrinterWaitsWatched& operator=(const PrinterWaitsWatched&) = delete;

  // Esc ended one of the printer's waits.
  bool stopped() const { return stopped_; }

 private:
  Printer& printer_;
  bool stopped_ = false;
};

// Waits for the printer; false when the user gave up with Esc, at the
// notice or in the middle of asking the printer.
bool WaitUntilReady(Console& console, Printer& printer, const PrinterWaitsWatched& watched) {
  Window window(console);
  HintLine hint(console);
  // Asking a spooler may take a while: Esc is offered from the start.
  hint.Init(HintText().Key("Esc").Text(" : abandon de l'impression"_cp));
  console.Present();
  bool escape = false;
  while (!printer.IsReady() && !watched.stopped()) {
    if (!window.isOpen()) {
      console.Beep();
      const AlertColours& colours = console.palette().alertColours;
      window.Init(15, 7, 55, 7, {.saveUnder = true, .framed = true}, colours.background,
                  colours.foreground);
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
  if (window.isOpen()) window.Done();
  hint.Done();
  return !escape && !watched.stopped();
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
  window.Init(17, 7, 51, 7, {.saveUnder = true, .framed = true}, kSerialBackground,
              kSerialForeground);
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
  // A setting to correct is said before anything is asked.
  if (const std::string refusal = printer.Refusal(); !refusal.empty()) {
    ShowPrintError(console, refusal);
    return PrintOutcome::kFailed;
  }
  const std::string serial = AskSerialNumber(console, editor);
  if (source.serialTyped) source.serialTyped(serial);
  const PrinterWaitsWatched watched(console, printer);
  const bool ready = WaitUntilReady(console, printer, watched);
  bool printed = false;
  std::string problem;
  if (ready) {
    HintLine hint(console);
    hint.Init(HintText().Key("Esc").Text(" : abandon de l'impression"_cp));
    console.Present();
    std::unique_ptr<PrintJob> job = printer.Start(problem);
    if (job) {
      printed = job->Write(PrintoutHeader(source.fileName, source.image[kRadioTypeIndex], serial)) &&
                job->Write(PrintImageTables(source.image, source.display)) && job->Finish();
      problem = job->problem();
    }
    hint.Done();
  }
  if (printed) return PrintOutcome::kPrinted;
  if (watched.stopped()) {
    ShowAlert(console, 15, 7, 38, 7, "  impression abandonnée"_cp);
    return PrintOutcome::kAbandoned;
  }
  if (!ready) return PrintOutcome::kAbandoned;
  ShowPrintError(console, problem);
  return PrintOutcome::kFailed;
}

}  // namespace px3

#include "files/file_dialogs.h"

#include "platform/cp437.h"
#include "tui/alert.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {
namespace {

constexpr std::uint8_t kQuestionBackground = 15;  // light grey once taken modulo 8
constexpr std::uint8_t kQuestionForeground = 0;

}  // namespace

bool AskReplaceFile(Console& console) {
  HintLine hint(console);
  hint.Init("Tapez O ou N");
  Window window(console);
  window.Init(6, 12, 50, 12, true, true, false, false, kQuestionBackground, kQuestionForeground);
  console.ShowCursor();
  console.Write("remplacement du fichier existant : O/N? ");
  const bool yes = WaitYesNo(console);
  console.HideCursor();
  window.Done();
  hint.Done();
  return yes;
}

void ShowDriveNotReady(Console& console) { ShowAlert(console, 6, 12, 25, 12, "  lecteur non pret"); }

void ShowUnreadableFile(Console& console) {
  ShowAlert(console, 6, 12, 25, 12, "  fichier illisible");
}

void ShowWriteFailed(Console& console) {
  ShowAlert(console, 6, 12, 28, 12, "  écriture impossible"_cp);
}

}  // namespace px3

#include "files/file_dialogs.h"

#include "platform/cp437.h"
#include "tui/alert.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

bool AskReplaceFile(Console& console) {
  return AskOneLineQuestion(console, 6, 12, 50, "remplacement du fichier existant : O/N? ");
}

void ShowDriveNotReady(Console& console) { ShowAlert(console, 6, 12, 25, 12, "  lecteur non pret"); }

void ShowUnreadableFile(Console& console) {
  ShowAlert(console, 6, 12, 25, 12, "  fichier illisible");
}

void ShowWriteFailed(Console& console) {
  ShowAlert(console, 6, 12, 28, 12, "  écriture impossible"_cp);
}

}  // namespace px3

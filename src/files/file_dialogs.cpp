/*
 * Puts the questions and alerts of the file operations on screen through the shared question and
 * alert boxes, each with its fixed place and size except the refused-link alert, which is sized to
 * the path it shows.
 */
#include "files/file_dialogs.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "tui/host_path.h"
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

void ShowLinkRefused(Console& console, const std::filesystem::path& link) {
  constexpr std::size_t kNameRoom = 60;
  std::string name = ScreenText(link.string());
  // A path over 60 characters keeps its last 57 behind "...": the end holds the file's own name.
  if (name.size() > kNameRoom) name = "..." + name.substr(name.size() - (kNameRoom - 3));
  const std::string text("  lien symbolique refusé"_cp);
  // The 1 is the blank written before the name below.
  const int width = static_cast<int>(std::max(text.size(), name.size() + 1));
  ShowAlert(console, 6, 12, 6 + width, 13, text + "\r\n " + name);
}

}  // namespace px3

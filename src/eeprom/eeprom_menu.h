#pragma once
// What the user sees of the radio link: the connection dialogue that comes
// before the EEPROM menu, the menu's four items with their progress windows,
// and the alerts that report an abandoned or failed exchange.
//
// A read replaces the configuration only once it has completed: an
// abandoned or failed read leaves the configuration as it was. The exchanges
// themselves are the conversation's (set/); this is their windows and
// alerts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "image/eeprom_image.h"
#include "platform/text/cp437.h"
#include "set/conversation.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// What the menu works on, owned by the application.
struct EepromMenuContext {
  Configuration& configuration;  // what the link programs, verifies and reads into
  std::string& statusFileName;
  std::function<void()> showStatusFileName;
  // Runs the consistency checks, showing the first error; true when they pass.
  std::function<bool()> runConsistencyChecks;
  // Told when the configuration is the one the set holds: after a complete
  // read, and after a programming whose end the set confirmed. May be empty.
  std::function<void()> configurationKept = {};
  // Writes a copy of each image read completely from the set (a "Lecture" or
  // a "Prog. défaut") and says where, or why not. May be empty.
  set::KeepCopy keepReadCopy = {};
  // Shows that such a copy could not be written. May be empty.
  std::function<void()> showCopyNotKept = {};
  // Why the line cannot be used now (the alert), empty when it can; asked
  // at each connection. May be empty: the line is as given to the menu.
  std::function<std::string()> lineProblem = {};
};

// The stop of a conversation on the screens: Esc among the keys typed, the
// others dropped (an extended key is taken whole).
std::function<bool()> StopOnEscape(Console& console);

class EepromMenu {
 public:
  // Alert texts.
  static constexpr std::string_view kAborted = " Abandon dans la liaison";
  static constexpr std::string_view kFailed = " Echec dans la liaison";
  // "Prog. défaut" when what the set held could not be read or kept first.
  static constexpr std::string_view kCopyNotKept = " Copie du poste impossible";
  static constexpr std::string_view kNothingRestored = " Rien n'a été restauré"_cp;
  // The end of a programming, confirmed by the set or not.
  static constexpr std::string_view kProgrammingEnded = "  programmation terminée"_cp;
  static constexpr std::string_view kEndNotConfirmed =
      " Fin de programmation non confirmée  Vérification conseillée"_cp;

  // `conversation` is null when no serial device could be opened;
  // `deviceProblem` then says why, and is shown when the user chooses
  // "EEPROM".
  EepromMenu(Console& console, EepromMenuContext context, set::Conversation* conversation,
             std::string deviceProblem = {});

  // The connection dialogue, at the column and row the main bar gives (its
  // item position, column minus 4). True when the radio answered; Esc
  // leaves it silently.
  bool ConnectRadio(int column, int row);
  bool linkConnected() const { return linkConnected_; }

  // The EEPROM menu's item action (1 "Programmation", 2 "Lecture",
  // 3 "Vérification", 4 "Prog. défaut"); `itemPosition` is the menu's. The
  // menu stays open: always false.
  bool EepromMenuAction(int item, Point itemPosition);

  set::Outcome VerifyRadio(int column, int row);
  void ShowLinkError(int x, int y, std::string_view text);
  // The alert of ShowLinkError with several lines, one a row.
  void ShowLinkErrorLines(int x, int y, std::vector<std::string_view> lines);

 private:
  // The alert of a line that could not be opened, on two lines when long.
  void ShowDeviceProblem();
  set::Outcome Program(int c, int r);
  set::Outcome Read(int c, int r);
  set::Outcome RestoreFactoryProgramming(int c, int r);
  // After a complete read: the image read replaces the configuration, the
  // status field is cleared, and a copy that could not be kept is said.
  void TakeRead(const set::Outcome& outcome);
  // The window that shows an operation in progress, with its text.
  void OpenProgressWindow(Window& window, int x1, int y1, int x2, int y2, std::string_view text);
  // The window that shows for two seconds how an operation ended.
  void ShowEnded(int c, int r, std::string_view text);

  Console& console_;
  EepromMenuContext context_;
  set::Conversation* conversation_;
  std::string deviceProblem_;
  bool linkConnected_ = false;
};

}  // namespace px3

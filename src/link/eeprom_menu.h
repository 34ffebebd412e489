#pragma once
// What the user sees of the radio link: the connection dialogue that comes
// before the EEPROM menu, the menu's four items with their progress windows,
// and the alerts that report an abandoned or failed exchange.
//
// A read fills the image only once it has completed, every byte of the image
// received: an abandoned, failed or incomplete read leaves the image and the
// configuration as they were, and keeps no copy.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "image/eeprom_image.h"
#include "image/radio_config.h"
#include "link/srecord_link.h"
#include "platform/cp437.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// What the menu works on, owned by the application.
struct EepromMenuContext {
  EepromImage& image;  // the image the link programs from
  RadioConfig& config;
  std::string& statusFileName;
  std::function<void()> showStatusFileName;
  // Runs the consistency checks, showing the first error; true when they pass.
  std::function<bool()> runConsistencyChecks;
  // Told when the configuration is the one the set holds: after a complete
  // read, and after a programming whose end the set confirmed. May be empty.
  std::function<void()> configurationKept = {};
  // Keeps a copy of each image read completely from the set (a "Lecture" or
  // a "Prog. défaut"), reporting its own failure. May be empty.
  std::function<void(const EepromImage&)> keepReadCopy = {};
};

class EepromMenu {
 public:
  // Alert texts.
  static constexpr std::string_view kAborted = " Abandon dans la liaison";
  static constexpr std::string_view kFailed = " Echec dans la liaison";
  // The end of a programming, confirmed by the set or not.
  static constexpr std::string_view kProgrammingEnded = "  programmation terminée"_cp;
  static constexpr std::string_view kEndNotConfirmed =
      " Fin de programmation non confirmée  Vérification conseillée"_cp;

  // `link` is null when no serial device could be opened; `deviceProblem`
  // then says why, and is shown when the user chooses "EEPROM".
  EepromMenu(Console& console, EepromMenuContext context, SRecordLink* link,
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

  void VerifyRadio(int column, int row);
  void ShowLinkError(int x, int y, std::string_view text);
  // The alert of ShowLinkError with several lines, one a row.
  void ShowLinkErrorLines(int x, int y, std::vector<std::string_view> lines);

  const EepromImage& verifyImage() const { return verifyImage_; }

 private:
  // The alert of a line that could not be opened, on two lines when long.
  void ShowDeviceProblem();
  void Program(int c, int r);
  void Read(int c, int r);
  void RestoreFactoryProgramming(int c, int r);
  // Reads the radio; only a complete read replaces the image, which is then
  // decoded, and the status field cleared. True for a complete read.
  bool ReadIntoImage();
  // After a complete read: the copy of what was read, and the news that
  // the configuration is the set's.
  void KeepRead();
  // One of the two progress windows, with its text.
  void OpenProgressWindow(Window& window, int x1, int y1, int x2, int y2, std::string_view text);

  Console& console_;
  EepromMenuContext context_;
  SRecordLink* link_;
  std::string deviceProblem_;
  bool linkConnected_ = false;
  EepromImage verifyImage_{};
};

}  // namespace px3

#pragma once
// The application: what one run of the full-screen program shares, and its
// main flow: start-up in its fixed order, the welcome help, the main menu
// bar until "Sortie", and the screen put back at the end.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "config/configuration.h"
#include "image/eeprom_image.h"
#include "files/file_state.h"
#include "image/radio_config.h"
#include "journal/conversation_journal.h"
#include "journal/journal.h"
#include "eeprom/eeprom_menu.h"
#include "platform/printing/printer.h"
#include "platform/serial/serial_device.h"
#include "platform/process/settings.h"
#include "set/serial_line.h"
#include "set/conversation.h"
#include "files/status_field.h"
#include "shell/area_screens.h"
#include "shell/config_tree.h"
#include "shell/kept_configuration.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

// Everything the run shares, built fresh for each run (and each test).
class Application {
 public:
  // `serialDevice` is the line to the radio set, or null when it could not
  // be opened; `serialProblem` then says why (shown on "EEPROM").
  // `deviceName` names the line ("sim" or the device path) in the journal.
  // `settings` choose the printer, the drives, the folder of the copies of
  // sets read and the journal shared on a server (PX3_JOURNAL).
  explicit Application(Console& console, SerialDevice* serialDevice = nullptr,
                       std::string serialProblem = {}, std::string deviceName = {},
                       Settings settings = {});
  // On a line that is opened for each visit of "EEPROM" when it is not open
  // (see set::SerialLine): a port freed after the start works.
  Application(Console& console, set::SerialLine& line, std::string deviceName = {},
              Settings settings = {});

  // Exit code of a start that found no factory file or no help file.
  static constexpr int kExitStartupFailed = 1;

  // Start-up, welcome help and the main menu; returns the exit code: 0, or
  // kExitStartupFailed with startupProblem() saying which file and why.
  // Stops unwind as ProgramStop.
  int Run();

  // The main menu's item action: true only for "Sortie".
  bool MainMenuAction(int item);

  bool startupFailed() const { return files_.startupFailed; }
  // The file that ended the start-up (missing or refused); empty when none did.
  const std::string& missingStartupFile() const { return missingStartupFile_; }
  // For standard error once the terminal is given back (French, UTF-8).
  const std::string& startupProblem() const { return startupProblem_; }
  const Configuration& configuration() const { return configuration_; }
  const RadioConfig& config() const { return configuration_.config(); }

 private:
  void Startup();
  void LoadDefaultConfig();
  static std::string StartupProblem(const std::filesystem::path& path, const std::string& reason);
  void RunMainMenu();
  void OpenPullDown(int x, int y, std::vector<std::string> items, ItemAction action,
                    HelpAction help);
  // True to end the program: nothing would be lost, or the user says so.
  bool MayQuit();
  // A copy of an image read from the set, in the folder of such copies.
  set::CopyKept KeepReadCopy(const EepromImage& read);
  // The "EEPROM" item of the main bar: the connection, then the menu.
  void OpenEepromMenu(Point p);

  Console& console_;
  Settings settings_;
  // The configuration on screen, which every area edits.
  Configuration configuration_;
  KeptConfiguration kept_{configuration_};
  std::filesystem::path readCopiesFolder_;
  bool askingToQuit_ = false;
  EditorState editor_;
  FileState files_;
  std::string startupProblem_;
  std::string missingStartupFile_;
  std::uint16_t startMode_ = kColourTextMode;
  StatusField statusField_;
  MenuBar mainMenuBar_;
  PullDownMenu mainPullDown_;
  ConfigTreeState configState_;
  AreaScreens areaScreens_;
  ConfigTree configTree_;
  // The journal of the backups folder, which records every operation of
  // the conversation; a problem with it is shown after the operation.
  std::optional<journal::JournalProblem> journalProblem_;
  journal::Journal journal_;
  journal::ConversationJournal journalRecorder_{journal_};
  // The serial number typed for the last printout, for the operations of
  // the next connection to a set.
  std::string typedSerial_;
  // The conversation with the set on the line, for the whole run.
  set::SerialLine* line_ = nullptr;  // when the line is opened on demand
  std::unique_ptr<set::Conversation> conversation_;
  EepromMenu eepromMenu_;
  // Where "Impression" prints (PX3_PRINTER).
  std::unique_ptr<Printer> printer_;
};

}  // namespace px3

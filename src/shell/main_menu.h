#pragma once
// The main flow: start-up in its fixed order, the welcome help, the main
// menu bar until "Sortie", and the screen put back at the end.
#include <fstream>
#include <string>

#include "image/eeprom_image.h"
#include "image/file_state.h"
#include "image/radio_config.h"
#include "image/status_field.h"
#include "shell/area_screens.h"
#include "shell/config_tree.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace px3 {

// Everything the run shares, built fresh for each run (and each test).
class Application {
 public:
  explicit Application(Console& console);

  // Start-up, welcome help and the main menu; returns the exit code of the
  // normal path (0). Stops unwind as ProgramStop.
  int Run();

  // The main menu's item action: true only for "Sortie".
  bool MainMenuAction(int item);

  bool startupFailed() const { return files_.startupFailed; }
  const EepromImage& image() const { return image_; }
  const RadioConfig& config() const { return config_; }

 private:
  void Startup();
  void LoadDefaultConfig();
  void RunMainMenu();
  void OpenPullDown(int x, int y, std::vector<std::string> items, ItemAction action,
                    HelpAction help);
  bool ConnectRadio(int x, int y);

  Console& console_;
  EepromImage image_{};
  RadioConfig config_;
  EditorState editor_;
  FileState files_;
  std::ifstream helpFile_;
  std::uint16_t startMode_ = kColourTextMode;
  StatusField statusField_;
  MenuBar mainMenuBar_;
  PullDownMenu mainPullDown_;
  ConfigTreeState configState_;
  AreaScreens areaScreens_;
  ConfigTree configTree_;
};

}  // namespace px3

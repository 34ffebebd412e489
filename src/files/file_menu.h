#pragma once
// The "Fichier" menu: loading a configuration file into the image, saving
// the image into one, and printing the configuration. Load and save first
// ask for the drive when there is a choice.
#include <functional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "files/drives.h"
#include "files/file_state.h"
#include "image/eeprom_image.h"
#include "files/status_field.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// Prints the configuration from `image`, encoded just before.
using PrintAction = std::function<void(const EepromImage& image)>;

// The drive menu's items for the drives found at start; empty when drive A:
// is used without asking.
std::vector<std::string> DriveMenuItems(const DriveSetup& drives);

// What the name field of a save accepts: up to 8 of 0-9, A-Z, a-z and "_",
// stored in capitals.
EditOptions FileNameOptions();

class FileMenu {
 public:
  FileMenu(Console& console, EditorState& editor, Configuration& configuration, FileState& files,
           StatusField& status, PrintAction printConfiguration);

  // The item action of the "Fichier" pull-down ("Chargement", "Sauvegarde",
  // "Impression"), given the pull-down's ItemPosition. Returns false: the
  // menu stays open.
  bool FileMenuAction(int item, Point fileMenuItem);
  // Told after each load or save that succeeded: the configuration is then
  // the file's.
  void OnConfigurationKept(std::function<void()> kept) { configurationKept_ = std::move(kept); }

  // Sets driveChoice: the item picked from the drive menu opened two columns
  // right of and two rows below fileMenuItem, "A:" when there is nothing to
  // choose, "0" when the menu is left with Esc.
  void DriveMenu(Point fileMenuItem);

  // Picks a file on the chosen drive and loads it into the configuration.
  // A file that is not a complete configuration is refused with an alert
  // and the configuration stays as it was.
  void LoadConfigFile();
  // Encodes the image, asks for a directory and a name, and saves the image
  // there; a failed save leaves any old file and the status field as they were.
  void SaveConfigFile();

 private:
  std::string AskFileName();
  void PrintConfiguration();
  void SetStatusFileName(std::string name);

  Console& console_;
  EditorState& editor_;
  Configuration& configuration_;
  FileState& files_;
  StatusField& status_;
  PrintAction printConfiguration_;
  std::function<void()> configurationKept_;
};

}  // namespace px3

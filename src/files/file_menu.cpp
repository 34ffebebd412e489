/*
 * Carries out the items of the "Fichier" pull-down. A load or a save first settles the drive, then
 * browses from that drive's directory, and reads or writes the file through the configuration's
 * image. The choices made on the way go into the shared FileState, where later steps pick them up,
 * so the drive must be chosen before a load or save starts. The status field and the kept callback
 * are touched only after the file operation has succeeded, and each failure ends in an alert.
 */
#include "files/file_menu.h"

#include <filesystem>
#include <system_error>

#include "files/file_dialogs.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "image/config_file.h"
#include "platform/text/cp437.h"
#include "platform/files/drive_probe.h"
#include "platform/files/name_case.h"
#include "tui/file_picker.h"
#include "tui/host_path.h"
#include "tui/menu.h"

namespace px3 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kConfigMask = "*.px3";
constexpr std::string_view kConfigExtension = ".PX3";
constexpr std::string_view kNoDrive = "0";

// The name window's inner area, row 12 from column 5 to 30.
constexpr int kNameLeft = 5, kNameRight = 30, kNameRow = 12;
constexpr std::uint8_t kNameBackground = 15;  // light grey once taken modulo 8
constexpr std::uint8_t kNameForeground = 0;
// A frame title is written with a blank on each side; longer directories
// show their end, so the title never runs past the window.
constexpr std::size_t kNameTitleWidth = kNameRight - kNameLeft + 1 - 2;

// Keeps the end of the text: at the title's width of 24, a directory of 30 characters becomes
// "..." and its last 21. The width must be at least 3, or the subtraction wraps around.
std::string FitTitle(std::string text, std::size_t width) {
  if (text.size() <= width) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

}  // namespace

std::vector<std::string> DriveMenuItems(const DriveSetup& drives) {
  // The three-drive case comes first, because the two tests below would match it too and drop a
  // drive.
  if (drives.floppyPresent && drives.secondFloppyPresent && drives.hardDiskPresent)
    return {"A:", "B:", "C:"};
  if (drives.floppyPresent && drives.hardDiskPresent) return {"A:", "C:"};
  if (drives.floppyPresent && drives.secondFloppyPresent) return {"A:", "B:"};
  // Without drive A: there is no menu, even when a hard disk is present; DriveMenu then settles on
  // "A:".
  return {};
}

EditOptions FileNameOptions() {
  CharSet allowed = DigitChars();
  allowed.AddRange('A', 'Z').AddRange('a', 'z').Add('_');
  return {.allowed = allowed, .maxLength = 8, .upperCase = true};
}

FileMenu::FileMenu(Console& console, EditorState& editor, Configuration& configuration,
                   FileState& files, StatusField& status, PrintAction printConfiguration)
    : console_(console),
      editor_(editor),
      configuration_(configuration),
      files_(files),
      status_(status),
      printConfiguration_(std::move(printConfiguration)) {}

bool FileMenu::FileMenuAction(int item, Point fileMenuItem) {
  switch (item) {
    case 1:
    case 2:
      DriveMenu(fileMenuItem);
      // The menu was left with Esc: neither load nor save starts.
      if (files_.driveChoice == kNoDrive) break;
      if (item == 1) LoadConfigFile();
      else SaveConfigFile();
      break;
    case 3:
      PrintConfiguration();
      break;
    default:
      break;
  }
  return false;
}

void FileMenu::DriveMenu(Point fileMenuItem) {
  // Reset first, so that leaving the menu without picking an item reads as no drive rather than as
  // the previous choice.
  files_.driveChoice = kNoDrive;
  const std::vector<std::string> items = DriveMenuItems(files_.drives);
  if (items.empty()) {
    files_.driveChoice = "A:";
    return;
  }
  PullDownMenu menu(console_);
  // Items are numbered from 1. The action refers to the local items, so the menu has to finish
  // before this method returns; FileMenuAction also reads driveChoice right afterwards.
  menu.Init(
      fileMenuItem.X + 2, fileMenuItem.Y + 2, items,
      [&](int item) {
        files_.driveChoice = items[static_cast<std::size_t>(item - 1)];
        return true;
      },
      SingleTopicHelp(console_, help::kDriveMenu), console_.palette().menuColours);
}

void FileMenu::LoadConfigFile() {
  files_.currentDirectory = DriveDirectory(files_.drives, files_.driveChoice);
  if (!ProbeDrive(files_.currentDirectory)) {
    ShowDriveNotReady(console_);
    return;
  }
  // Handed to the picker and read back after it, so that the file is opened in the directory the
  // picker ended in and that directory is kept even when no file was picked.
  std::string directory = files_.currentDirectory.string();
  files_.fileName = BrowseForFile(console_, kConfigMask, directory);
  files_.currentDirectory = directory;
  if (files_.fileName.empty()) return;
  // Loaded only when the whole file is good, and named in the status field
  // only once it is loaded.
  EepromImage image{};
  const ConfigReadResult read = ReadConfigFile(JoinPath(directory, files_.fileName), image);
  if (!read.ok()) {
    ShowUnreadableFile(console_);
    return;
  }
  SetStatusFileName(files_.fileName);
  configuration_.Load(image);
  if (configurationKept_) configurationKept_();
}

void FileMenu::SaveConfigFile() {
  const EepromImage& image = configuration_.Image();
  // Set before the name is asked: AskFileName shows this directory under its window.
  files_.currentDirectory = BrowseForDirectory(
      console_, DriveDirectory(files_.drives, files_.driveChoice).string());
  files_.fileName = AskFileName();
  // An empty name abandons the save before any file is looked at or written.
  if (files_.fileName.empty()) return;
  const std::string name = files_.fileName + std::string(kConfigExtension);
  // The typed name is in capitals: saving LOW next to "low.px3" replaces that
  // file, under its own name, rather than making a second one beside it.
  const fs::path path = FindNameIgnoringCase(files_.currentDirectory, name);
  std::error_code error;
  // symlink_status looks at the link itself, so a link that leads nowhere still counts as an
  // existing file and brings the question.
  if (fs::exists(fs::symlink_status(path, error)) && !AskReplaceFile(console_)) return;

  HintLine hint(console_);
  hint.Init("Sauvegarde en cours");
  const FileWriteResult written = WriteConfigFile(path, image);
  hint.Done();
  switch (written.status) {
    case FileWriteResult::kWritten:
      SetStatusFileName(path.filename().string());  // as the list and a load show it
      if (configurationKept_) configurationKept_();
      break;
    case FileWriteResult::kCannotCreate:
      ShowDriveNotReady(console_);
      break;
    case FileWriteResult::kWriteFailed:
    case FileWriteResult::kExists:  // a save replaces: never said of it
      ShowWriteFailed(console_);
      break;
    case FileWriteResult::kLinkRefused:
      ShowLinkRefused(console_, written.refusedLink);
      break;
  }
}

std::string FileMenu::AskFileName() {
  Window window(console_);
  window.Init(kNameLeft, kNameRow, kNameRight, kNameRow,
              {.saveUnder = true, .framed = true, .doubleLine = true}, kNameBackground,
              kNameForeground);
  window.SetTitle("sauvegarde dans");
  window.SetBottomTitle(FitTitle(ScreenText(files_.currentDirectory.string()), kNameTitleWidth));
  HintLine hint(console_);
  hint.Init("Entrez le nom du fichier");
  // Made current after the hint line is set up, so that the clearing and the typing below happen
  // in the name window.
  window.MakeCurrent();
  console_.ShowCursor();
  console_.ClearLine();
  std::string name = EditLine(console_, editor_, FileNameOptions());
  console_.HideCursor();
  window.Done();
  hint.Done();
  return name;
}

void FileMenu::PrintConfiguration() {
  HintLine hint(console_);
  hint.Init("impression en cours");
  if (printConfiguration_) printConfiguration_(configuration_.Image());
  hint.Done();
}

void FileMenu::SetStatusFileName(std::string name) {
  // Stored before it is shown: a closed status field ignores the call, but the name stays in the
  // state.
  files_.statusFileName = std::move(name);
  status_.ShowStatusFileName(files_.statusFileName);
}

}  // namespace px3

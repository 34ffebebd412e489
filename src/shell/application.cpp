/*
 * Runs one session of the full-screen program, from loading the default configuration to putting
 * the screen back. Run calls Startup, installs the Ctrl-C handler, checks the help file and hands
 * control to the main menu bar, whose choices come back through MainMenuAction until one returns
 * true. The pull-downs share one menu object and work on the same configuration, file state and
 * journal. kept_ remembers what would not be lost by leaving, and both "Sortie" and Ctrl-C ask it
 * through MayQuit. A serial number typed for a printout waits in typedSerial_ until the next set
 * connected takes it.
 */
#include "shell/application.h"

#include <optional>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>

#include "checks/check_alert.h"
#include "checks/printout.h"
#include "colours/colour_file.h"
#include "colours/colour_menu.h"
#include "files/file_dialogs.h"
#include "fleet/queue_schema.h"
#include "files/file_menu.h"
#include "journal/read_copies.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "image/default_config.h"
#include "platform/text/cp437.h"
#include "platform/files/name_case.h"
#include "platform/printing/printers.h"
#include "platform/files/regular_file.h"
#include "platform/process/stop.h"
#include "journal/sqlite_journal.h"
#include "shell/journal_alert.h"
#include "shell/quit_question.h"

namespace px3 {
namespace {

// Puts the start mode back (a cleared screen) however the run ends.
class ScreenRestorer {
 public:
  ScreenRestorer(Console& console, std::uint16_t mode) : console_(console), mode_(mode) {}
  ~ScreenRestorer() {
    // The mode is set before Present, so what gets presented is the restored screen. As a
    // destructor this also runs while a stop unwinds through Run.
    console_.SetScreenMode(mode_);
    console_.Present();
  }
  // A copy would put the screen back a second time when it is destroyed.
  ScreenRestorer(const ScreenRestorer&) = delete;
  ScreenRestorer& operator=(const ScreenRestorer&) = delete;

 private:
  Console& console_;
  std::uint16_t mode_;
};

}  // namespace

// Members are built in the order the class declares them, not the order listed here. settings_
// comes early because the journal and the printer read it after the parameter has been moved from,
// and journalRecorder_ exists before the conversation takes its address. The lambdas hold `this`,
// so the object must stay at its address.
Application::Application(Console& console, SerialDevice* serialDevice, std::string serialProblem,
                         std::string deviceName, Settings settings)
    : console_(console),
      settings_(std::move(settings)),
      statusField_(console),
      mainMenuBar_(console),
      mainPullDown_(console),
      areaScreens_(console, editor_, configuration_.config(), configState_),
      configTree_(console, configuration_.config(), configState_, areaScreens_.screens()),
      journal_({.report = [this](const journal::JournalProblem& problem) {
                  // Only the latest problem is held; a second one before the alert replaces the
                  // first. OpenEepromMenu shows it after the operation and clears it.
                  journalProblem_ = problem;
                },
                .server = settings_.journal,
                // The server's schema is made whole whichever px3 reaches it first.
                .serverSteps = fleet::QueueSchemaSteps()},
               journal::RunSource(deviceName, settings_.bench)),
      conversation_(serialDevice ? std::make_unique<set::Conversation>(set::ConversationSetup{
                                       .device = *serialDevice,
                                       .clock = console.clock(),
                                       .deviceName = deviceName,
                                       .stopRequested = StopOnEscape(console),
                                       .observer = &journalRecorder_})
                                 : nullptr),
      eepromMenu_(console,
                  EepromMenuContext{
                      configuration_, files_.statusFileName,
                      [this] { statusField_.ShowStatusFileName(files_.statusFileName); },
                      [this] { return RunConsistencyChecks(console_, configuration_.config()); },
                      [this] { kept_.Keep(); },
                      [this](const EepromImage& read) { return KeepReadCopy(read); },
                      [this] { ShowDriveNotReady(console_); },
                      [this, serialProblem] {
                        // line_ is read at each call, not captured: it is still null while this
                        // constructor runs, and the other constructor sets it afterwards. Without
                        // a line opened on demand, the text fixed at the start is the answer.
                        if (!line_) return serialProblem;
                        return line_->isOpen() ? std::string() : line_->problem();
                      }},
                  conversation_.get(), serialProblem),
      printer_(ChoosePrinter(settings_.printer)) {}

// Passes the line on as an ordinary device, so a conversation is made even while the line is
// closed. line_ can be set only in the body, once the other constructor has finished.
Application::Application(Console& console, set::SerialLine& line, std::string deviceName,
                         Settings settings)
    : Application(console, &line, {}, std::move(deviceName), std::move(settings)) {
  line_ = &line;
}

void Application::Startup() {
  // The console was found at construction; resetting it records the screen
  // size and the cursor shape.
  console_.SetScreenMode(console_.currentMode());
  console_.palette().fileListColours = Palette::Defaults().fileListColours;
  // The selective-calling tables and display symbols start with the values
  // a fresh RadioConfig holds.
  files_.currentDirectory = std::filesystem::current_path();
  // currentDirectory has to be set by now: the drives, the default configuration, the colours and
  // the folder of copies are all looked up from it.
  files_.drives = DetectDrives(settings_.driveA, settings_.driveB, files_.currentDirectory);
  files_.startupFailed = false;
  LoadDefaultConfig();
  LoadColours(files_.currentDirectory, console_.palette());
  readCopiesFolder_ = ReadCopiesFolder(settings_.backupDir.c_str(), files_.currentDirectory);
  // The journal lies in the folder of copies, so that folder must be worked out first.
  journal_.SetFile(readCopiesFolder_ / journal::kJournalFileName);
}

void Application::LoadDefaultConfig() {
  files_.statusFileName = std::string(kDefaultConfigName);
  // Without the file the image stays zeroed, and is decoded all the same.
  EepromImage image{};
  const DefaultConfigLoad load = ReadDefaultConfig(files_.currentDirectory, image);
  configuration_.Load(image);
  // Only this status ends the start; with another one the program goes on with the image as it was
  // loaded above.
  if (load.status == DefaultConfigStatus::kStartupFailed) {
    files_.startupFailed = true;
    missingStartupFile_ = kDefaultConfigName;
    startupProblem_ = StartupProblem(load.path, load.reason);
  }
}

std::string Application::StartupProblem(const std::filesystem::path& path, const std::string& reason) {
  // The cause arrives as text, so it is compared with the system's own text for a missing file.
  // Only that case gets the advice to run « px3 init » and the bare file name; another cause gives
  // the full path and the reason.
  if (reason == SystemErrorText(ENOENT))
    return path.filename().string() + " manque dans ce dossier ; « px3 init » le crée (puis relancez px3)";
  return "impossible d'ouvrir " + path.string() + " (" + reason + ")";
}

int Application::Run() {
  Startup();
  // Read after Startup, which sets the mode anew; this is the mode the restorer goes back to.
  startMode_ = console_.currentMode();
  ScreenRestorer restorer(console_, startMode_);
  if (console_.IsMonochrome()) console_.palette() = Palette::Monochrome();
  // Marks the configuration just loaded as the one with nothing to lose. It must follow Startup
  // and precede the interrupt handler, which asks MayQuit about changes since this point.
  kept_.Keep();
  // From here on Ctrl-C asks first when it would lose the configuration.
  console_.SetInterruptHandler([this] {
    // Stop leaves by unwinding, so the guards in Run still do their work. When the user declines,
    // the handler simply returns and the program carries on.
    if (MayQuit()) Stop(kExitInterrupted, "arrêté par SIGINT");
  });
  // Declared after the restorer, so it is destroyed first: the handler, which holds `this`, is
  // gone before the screen is put back.
  struct InterruptHandlerRemoved {
    Console& console;
    ~InterruptHandlerRemoved() { console.SetInterruptHandler({}); }
  } handlerRemoved{console_};
  console_.HideCursor();
  // Only a regular file: a FIFO would hold the start in open() for good.
  const std::filesystem::path helpPath = FindNameIgnoringCase(files_.currentDirectory, kHelpFileName);
  const OpenedFile help = OpenRegularFileForReading(helpPath, kHelpFileMaxBytes);
  if (!help.ok()) {
    // The help file is tried even when the default configuration has failed, but the first failure
    // keeps its message and its file name.
    if (!files_.startupFailed) startupProblem_ = StartupProblem(helpPath, help.Reason());
    files_.startupFailed = true;
    if (missingStartupFile_.empty()) missingStartupFile_ = kHelpFileName;
  } else {
    ShowHelpLines(console_, 1, 13);
  }
  if (files_.startupFailed) return kExitStartupFailed;
  RunMainMenu();
  return 0;
}

void Application::RunMainMenu() {
  // The status field stays open for as long as the bar runs: Init comes back only when
  // MainMenuAction has returned true, and the field is closed after that.
  statusField_.Open();
  statusField_.ShowStatusFileName(files_.statusFileName);
  console_.ShowCursor();
  mainMenuBar_.Init({"Personnalisa.", "Fichier", "EEPROM", "Couleurs", "Sortie"},
                    [this](int item) { return MainMenuAction(item); },
                    MakeHelpAction(console_, help::kMainMenu), console_.palette().menuColours);
  console_.ShowCursor();
  statusField_.Close();
}

// There is a single pull-down object, so one main pull-down is open at a time, and the item
// actions can ask mainPullDown_ itself where the chosen item stands.
void Application::OpenPullDown(int x, int y, std::vector<std::string> items, ItemAction action,
                               HelpAction help) {
  mainPullDown_.Init(x, y, std::move(items), std::move(action), std::move(help),
                     console_.palette().menuColours);
}

// Items count from 1 in the order given to the bar. The four items that open menus return false,
// which keeps the bar running.
bool Application::MainMenuAction(int item) {
  const Point p = mainMenuBar_.ItemPosition();
  switch (item) {
    case 1:
      OpenPullDown(7, p.Y + 2,
                   {"Divers", "Canaux", std::string("Appel Sélectif"_cp),
                    std::string("Fonctionnalités"_cp), "Affichage"},
                   [this](int i) {
                     return configTree_.ConfigurationMenuAction(i, mainPullDown_.ItemPosition());
                   },
                   MakeHelpAction(console_, help::kPersonnalisationMenu));
      return false;
    case 2: {
      // A local object that the pull-down's action uses by reference. This works because
      // OpenPullDown returns only once the menu has closed.
      FileMenu fileMenu(console_, editor_, configuration_, files_, statusField_,
                        [this](const EepromImage& image) {
        PrintConfiguration(console_, editor_, *printer_,
                           {.image = image,
                            .display = configuration_.config().display,
                            .fileName = files_.statusFileName,
                            .serialTyped = [this](const std::string& s) { typedSerial_ = s; }});
      });
      // Lets the file menu move the mark that MayQuit compares with, so a configuration just kept
      // does not raise the question on leaving.
      fileMenu.OnConfigurationKept([this] { kept_.Keep(); });
      OpenPullDown(
          p.X, p.Y + 2, {"Chargement", "Sauvegarde", "Impression"},
          [&](int i) { return fileMenu.FileMenuAction(i, mainPullDown_.ItemPosition()); },
          MakeHelpAction(console_, help::kFileMenu));
      return false;
    }
    case 3: {
      // A line busy or missing until now is tried again, and given back
      // once the menu closes.
      std::optional<set::SerialLine::Use> lineInUse;
      // Stays empty when the device was handed over already opened. The braces of this case set
      // how long the line is in use, so the menu must run inside them.
      if (line_) lineInUse.emplace(*line_);
      OpenEepromMenu(p);
      return false;
    }
    case 4: {
      // The working directory, where the next start looks for the colour
      // file (the file operations move currentDirectory elsewhere).
      ColourMenu colourMenu(console_, mainMenuBar_, mainPullDown_, std::filesystem::current_path());
      OpenPullDown(p.X, p.Y + 2,
                   {"Item non actif", "Item actif", "1 lettre", std::string("Fenêtre alerte"_cp),
                    "Sauvegarde"},
                   [&](int i) { return colourMenu.ColourMenuAction(i); },
                   MakeHelpAction(console_, help::kColourMenu));
      mainMenuBar_.RedrawHint();
      return false;
    }
    default:
      // The item is tested first, so the question on leaving is not asked for another number.
      return item == 5 && MayQuit();
  }
}

bool Application::MayQuit() {
  if (!kept_.Changed()) return true;
  if (askingToQuit_) return false;  // a Ctrl-C while the question waits: it is answered there
  // The question may be interrupted by Ctrl-C, whose handler calls this method again. The flag
  // makes that inner call answer false, so no second question opens over the first.
  askingToQuit_ = true;
  const bool quit = AskQuitUnsaved(console_);
  askingToQuit_ = false;
  return quit;
}

void Application::OpenEepromMenu(Point p) {
  // When no set answers, the method leaves before the typed serial number is taken, and the number
  // waits for the next try.
  if (!eepromMenu_.ConnectRadio(p.X - 4, p.Y)) return;
  // A set has answered: the serial number typed for its printout is the
  // one of this set; the next set connected needs its own.
  journalRecorder_.SetSerial(std::exchange(typedSerial_, {}));
  OpenPullDown(p.X, p.Y + 2,
               {"Programmation", "Lecture", std::string("Vérification"_cp),
                std::string("Prog. défaut"_cp)},
               [this](int i) {
                 // Set just before each operation, because the file menu may have moved
                 // currentDirectory since the start.
                 journalRecorder_.SetFileFolder(files_.currentDirectory);
                 // The result is held back so that a journal problem is shown before the menu
                 // closes or goes on. The exchange empties the stored problem, so the same one is
                 // not shown again after the next operation.
                 const bool leave = eepromMenu_.EepromMenuAction(i, mainPullDown_.ItemPosition());
                 if (journalProblem_) ShowJournalAlert(console_, *std::exchange(journalProblem_, {}));
                 return leave;
               },
               MakeHelpAction(console_, help::kEepromMenu));
}

set::CopyKept Application::KeepReadCopy(const EepromImage& read) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The qualifier is needed: a plain KeepReadCopy would name this member, not the function of the
  // namespace. A failed copy comes back with only problem filled, a successful one with only name.
  const ReadCopy kept = px3::KeepReadCopy(readCopiesFolder_, read, local);
  if (!kept) return {.problem = kept.reason};
  return {.name = kept.path.string()};
}

}  // namespace px3

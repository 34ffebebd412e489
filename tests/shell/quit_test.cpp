// Leaving px3 ("Sortie" or Ctrl-C) asks first only when the configuration
// on screen differs from the one last loaded, saved, read or programmed; and
// each complete read of the set leaves a copy in the folder of copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "image/config_file.h"
#include "platform/process/stop.h"
#include "scratch_dir.h"
#include "shell/application.h"
#include "sim/simulated_radio.h"
#include "ui_fixture.h"
#include "virtual_scheduler.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

constexpr std::string_view kQuestion = "Personnalisation non sauvegardée. Quitter O/N?";

// From the welcome help: "Personnalisa.", "Fonctionnalités", the seventh
// functionality toggled with OUI, then back on the bar at "Personnalisa.".
const std::vector<Key> kEdit = {Key::Plain(' '), Enter, Down, Down, Down, Enter, Down, Down, Down,
                                Down, Down, Down, Enter, Enter, Esc, Esc};
// From "Personnalisa." on the bar.
const std::vector<Key> kSortie = {Left, Enter};
const std::vector<Key> kSave = {Right, Enter, Key::Plain('s'), Esc, Key::Plain('E'), Enter, Esc, Left};
const std::vector<Key> kRead = {Right, Right, Enter, Down, Enter, Esc, Left, Left};
const std::vector<Key> kProgram = {Right, Right, Enter, Enter, Esc, Left, Left};
const std::vector<Key> kLoadFactory = {Right, Enter, Enter, Enter, Esc, Left};  // the first file

class QuitTest : public testing::UiFixture {
 protected:
  QuitTest() {
    dir.CopyDataFile("px3aide.hlp");
    dir.CopyDataFile("PROGDEF.PX3");
    terminal.RecordScreens();
  }
  void Type(const std::vector<Key>& keys) {
    for (const Key& k : keys) terminal.Type(k);
  }
  // Runs the program with the simulated set; the exit code, 130 for a stop
  // by Ctrl-C.
  int RunProgram() {
    sim::SimulatedRadio radio(clock, std::make_unique<testing::VirtualScheduler>(clock));
    Application app(console, &radio, {}, {}, settings);
    try {
      return app.Run();
    } catch (const ProgramStop& stop) {
      return stop.exitCode();
    }
  }
  int QuestionsAsked() const {
    const auto& screens = terminal.screens();
    return static_cast<int>(std::count_if(screens.begin(), screens.end(), [](const std::string& s) {
      return s.find(kQuestion) != std::string::npos;
    }));
  }
  Settings settings;
  // The copies of the set in `folder` (the journal lives there too).
  std::vector<std::filesystem::path> Copies(const std::filesystem::path& folder) const {
    std::vector<std::filesystem::path> found;
    if (std::filesystem::is_directory(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".PX3") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }
  testing::ScratchDir dir;
};

TEST_F(QuitTest, SortieAsksAfterAnEditAndNoKeepsTheProgramRunning) {
  Type(kEdit);
  Type(kSortie);
  // 'x' only rings, and a Ctrl-C while asked asks nothing more.
  Type({Key::Plain('x'), CtrlC, Key::Plain('n'), Enter, Key::Plain('O')});
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_GE(QuestionsAsked(), 2);
  const std::string& asked = *std::find_if(terminal.screens().begin(), terminal.screens().end(),
                                           [](const std::string& s) { return s.find(kQuestion) != std::string::npos; });
  EXPECT_NE(asked.find("Tapez O ou N"), std::string::npos);
  EXPECT_EQ(terminal.bells(), 1);  // for the "x" alone: "n" answered the one question
}

TEST_F(QuitTest, NothingIsAskedWhenTheConfigurationIsKeptSomewhere) {
  struct Case {
    const char* what;
    std::vector<Key> before;  // from the welcome help to the bar at "Personnalisa."
  };
  const auto afterEdit = [](const std::vector<Key>& then) {
    std::vector<Key> keys = kEdit;
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  };
  const Case cases[] = {
      {"no edit", {Key::Plain(' ')}},
      {"saved", afterEdit(kSave)},
      {"read from the set", afterEdit(kRead)},
      {"programmed into the set", afterEdit(kProgram)},
      {"another file loaded", afterEdit(kLoadFactory)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.path() / "E.PX3");
    Type(c.before);
    Type(kSortie);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_EQ(QuestionsAsked(), 0);
  }
}

TEST_F(QuitTest, CtrlCAsksOnlyWhenSomethingWouldBeLost) {
  // Nothing to lose: it ends at once, as a stop by SIGINT.
  Type({Key::Plain(' '), CtrlC});
  EXPECT_EQ(RunProgram(), kExitInterrupted);
  EXPECT_EQ(QuestionsAsked(), 0);

  // After an edit: asked; "N" goes on where it was (the menu bar), "O" ends.
  Type(kEdit);
  Type({CtrlC, Key::Plain('N'), Right, CtrlC, Key::Plain('O')});
  EXPECT_EQ(RunProgram(), kExitInterrupted);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_GE(QuestionsAsked(), 2);
  EXPECT_EQ(Screen(), testing::HeadlessTerminal(clock).Text());  // the screen given back
}

TEST_F(QuitTest, CtrlCInADialogPutsItBackAsItWasWhenAnsweredNo) {
  // After the edit the OUI/NON list is opened again; Ctrl-C and "N" there
  // bring back the same screen, and the list still answers its keys.
  std::vector<Key> keys(kEdit.begin(), kEdit.end() - 2);  // still in the functionalities
  keys.push_back(Enter);                                  // the list again
  const std::vector<Key> rest = {CtrlC, Key::Plain('N'), Esc, Esc, Esc, Left, Enter, Key::Plain('O')};
  keys.insert(keys.end(), rest.begin(), rest.end());
  Type(keys);
  std::string beforeQuestion;
  std::string afterQuestion;
  terminal.OnKeyWait([&] {
    if (terminal.keysLeft() == rest.size()) beforeQuestion = terminal.Text();
    if (terminal.keysLeft() == rest.size() - 2) afterQuestion = terminal.Text();
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_NE(beforeQuestion.find("│OUI│"), std::string::npos) << beforeQuestion;
  EXPECT_EQ(afterQuestion, beforeQuestion);
  EXPECT_EQ(QuestionsAsked(), 2);  // Ctrl-C, then "Sortie"
}

TEST_F(QuitTest, EachCompleteReadLeavesADatedCopy) {
  const std::vector<Key> factory = {Right, Right, Enter, Up, Enter, Esc, Left, Left};
  Type({Key::Plain(' ')});
  Type(kRead);
  Type(factory);
  Type(kSortie);
  EXPECT_EQ(RunProgram(), 0);
  // The read, and the factory restore's: before it and after it.
  const std::vector<std::filesystem::path> copies = Copies(dir.path() / "sauvegardes");
  ASSERT_EQ(copies.size(), 3u);
  EepromImage factoryImage{};
  ASSERT_TRUE(ReadConfigFile(dir.path() / "PROGDEF.PX3", factoryImage).ok());
  for (const auto& copy : copies) {
    EXPECT_EQ(copy.extension(), ".PX3");
    EXPECT_EQ(copy.stem().string().size() >= 15, true) << copy;  // AAAAMMJJ-HHMMSS
    EepromImage kept{};
    ASSERT_TRUE(ReadConfigFile(copy, kept).ok());
    EXPECT_EQ(kept, factoryImage);  // what the set held: its factory programming
  }
}

TEST_F(QuitTest, TheFolderOfCopiesIsChosenWithPx3BackupDirAndAFailureSaysSo) {
  {
    settings.backupDir = (dir.path() / "ailleurs" / "copies").string();
    Type({Key::Plain(' ')});
    Type(kRead);
    Type(kSortie);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(Copies(dir.path() / "ailleurs" / "copies").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sauvegardes"));
  }
  {
    dir.WriteFile("fichier", "x");
    settings.backupDir = (dir.path() / "fichier" / "copies").string();  // under a file: cannot be made
    // A key for the alert of the copy, one for that of the journal.
    Type({Key::Plain(' '), Right, Right, Enter, Down, Enter, Enter, Enter, Esc, Left, Left});
    Type(kSortie);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    const auto& screens = terminal.screens();
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [](const std::string& s) {
      return s.find("lecteur non pret") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(screens.begin(), screens.end(), [](const std::string& s) {
      return s.find("journal non écrit") != std::string::npos;
    }));
    EXPECT_EQ(QuestionsAsked(), 0);  // the read itself went well
  }
}

}  // namespace
}  // namespace px3

/*
 * Drives the whole program with keys queued before the run, from the welcome help to the exit,
 * then checks the recorded screens and the configuration left in the application.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "scratch_dir.h"
#include "shell/application.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

class FunctionalityAreaTest : public testing::UiFixture {
 protected:
  FunctionalityAreaTest() {
    dir.CopyDataFile("px3aide.hlp");
    std::string zeros;
    for (int i = 0; i < 510; ++i) zeros += "0\r\n";
    dir.WriteFile("PROGDEF.PX3", zeros);
    terminal.RecordScreens();
  }
  // Searches the whole recording, because the terminal is cleared at exit and the dialogs are gone
  // by then.
  bool SomeScreenShows(const std::string& text) const {
    const auto& screens = terminal.screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  testing::ScratchDir dir;
};

TEST_F(FunctionalityAreaTest, PersonnalisaLeadsToTheFunctionalitiesAndTheirValues) {
  // Welcome, "Personnalisa.", "Fonctionnalités", "Surpassement porteuse": OUI,
  // back out, "Sortie", which asks first after the edit: "O".
  terminal.Type({Key::Plain(' '), Enter, Down, Down, Down, Enter});
  // Six presses, i = 1 to 6, move from the first functionality to the seventh.
  for (int i = 1; i < 7; ++i) terminal.Type(Down);
  terminal.Type({Enter, Enter, Esc, Esc, Left, Enter, Key::Plain('O')});
  Application app(console);
  EXPECT_EQ(app.Run(), 0);
  // A key left over would mean that the program ended before the planned path was finished.
  EXPECT_EQ(terminal.keysLeft(), 0u);

  // A blank image: RAM save and the roger bip are stored inverted.
  EXPECT_TRUE(SomeScreenShows("║Sauvegarde RAM                : oui ║"));
  EXPECT_TRUE(SomeScreenShows("║Rogerbip                      : oui ║"));
  EXPECT_TRUE(SomeScreenShows("║Surpassement porteuse         : oui ║"));
  // The screens prove only the text shown; this proves that the choice reached the configuration.
  EXPECT_TRUE(app.config().functionalities.carrierOverride);
  EXPECT_TRUE(SomeScreenShows("Personnalisation non sauvegardée. Quitter O/N?"));
}

}  // namespace
}  // namespace px3

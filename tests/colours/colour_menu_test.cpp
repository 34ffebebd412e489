// The "Couleurs" pull-down through the real main menu: each item's pair and
// the pairs linked to it, with Enter and with Esc, and the menus redrawn.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "colours/colour_file.h"
#include "scratch_dir.h"
#include "shell/application.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

// Drives the whole application with keys typed in advance, then compares the console's palette
// with the one expected. The console and the scratch folder outlast each application, so colours
// and files carry over from one start to the next.
class ColourMenuTest : public testing::UiFixture {
 protected:
  ColourMenuTest() {
    dir.CopyDataFile("px3aide.hlp");
    dir.CopyDataFile("PROGDEF.PX3");
  }
  // Opens "Couleurs", runs `item` with the picker keys, leaves the menu and
  // the program.
  void Run(int item, std::initializer_list<Key> pickerKeys) {
    // Enter leaves the welcome screen, three steps right reach "Couleurs", and Enter opens it.
    // Items count from 1, so item 1 needs no Down.
    terminal.Type({Enter, Right, Right, Right, Enter});
    for (int i = 1; i < item; ++i) terminal.Type(Down);
    terminal.Type(Enter);
    terminal.Type(pickerKeys);
    terminal.Type({Esc, Key::Plain('S')});
    Application app(console);
    ASSERT_EQ(app.Run(), 0);
  }
  testing::ScratchDir dir;
};

TEST_F(ColourMenuTest, EachItemSetsItsPairAndTheLinkedOnesEvenOnEsc) {
  struct Case {
    const char* what;
    int item;
    // The list only refers to its keys. They live as long as `cases` because each entry is built
    // in place; a Case copied elsewhere would not keep them alive.
    std::initializer_list<Key> keys;
    std::function<void(Palette&)> change;  // from the defaults
  };
  const Case cases[] = {
      {"inactive, Enter", 1, {Right, Enter},
       [](Palette& p) {
         p.menuColours.normalForeground = 15;
         p.listColours.normalBackground = 1;
         p.listColours.normalForeground = 15;
         p.hintColours.normalForeground = 15;
       }},
      {"inactive, Esc", 1, {Right, Esc},
       [](Palette& p) { p.listColours.normalBackground = 1; }},  // yellow on blue as the menus
      {"active, Enter", 2, {Down, Enter},
       [](Palette& p) {
         p.menuColours.activeBackground = 6;
         p.listColours.activeBackground = 6;
         p.fileListColours.selectedBackground = 6;
       }},
      {"first letter, Enter", 3, {Home, Enter},
       [](Palette& p) {
         p.menuColours.firstLetterBackground = p.menuColours.firstLetterForeground = 0;
         p.listColours.firstLetterBackground = p.listColours.firstLetterForeground = 0;
         p.hintColours.keyBackground = p.hintColours.keyForeground = 0;
       }},
      {"first letter, Esc", 3, {End, Esc},
       [](Palette& p) { p.listColours.firstLetterBackground = 1; }},
      {"alert, Enter", 4, {End, Enter}, [](Palette& p) { p.alertColours = {7, 15}; }},
      {"alert, Esc", 4, {Left, Esc}, [](Palette&) {}},  // 12 stays 12
  };
  for (const Case& c : cases) {
    // The palette keeps the choice of the previous case, while each expected change starts from
    // the defaults.
    console.palette() = Palette::Defaults();
    Run(c.item, c.keys);
    Palette expected = Palette::Defaults();
    c.change(expected);
    EXPECT_EQ(SchemeOf(console.palette()), SchemeOf(expected)) << c.what;
  }
}

TEST_F(ColourMenuTest, BarHintAndPullDownShowTheNewColoursAtOnce) {
  std::vector<std::vector<std::uint8_t>> waits;
  terminal.OnKeyWait([&] {
    // The screen is brought up to date first, or the attributes read would be those of an earlier
    // moment.
    console.Present();
    // The bar, the pull-down's hint line, an inactive item of the pull-down.
    waits.push_back({terminal.AttrAt(1, 1), terminal.AttrAt(80, 25), terminal.AttrAt(57, 4)});
  });
  Run(1, {Right, Enter});
  // Waits: welcome, 4 on the bar, 1 in the pull-down, 2 in the picker, then
  // the pull-down again.
  ASSERT_GE(waits.size(), 9u);
  // Counting from 0, wait 5 is the pull-down before the choice and wait 8 the pull-down after it.
  // The attribute holds the background in its upper half and the foreground in its lower one: 0x1E
  // is yellow (14) on blue (1), and Right makes it 0x1F, white (15) on blue.
  EXPECT_EQ(waits[5], (std::vector<std::uint8_t>{0x1E, 0x1E, 0x1E}));
  EXPECT_EQ(waits[8], (std::vector<std::uint8_t>{0x1F, 0x1F, 0x1F}));
}

TEST_F(ColourMenuTest, SauvegardeWritesTheFileThatTheNextStartLoads) {
  Run(2, {Down, Down, Enter});  // active background 5 -> 7
  // Four steps down reach the fifth item, which saves the colours.
  terminal.Type({Enter, Right, Right, Right, Enter, Down, Down, Down, Down, Enter, Esc,
                 Key::Plain('S')});
  Application save(console);
  ASSERT_EQ(save.Run(), 0);
  const ColourScheme saved = SchemeOf(console.palette());
  EXPECT_EQ(saved[2], 7);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / kColourFileName));

  // Back to the defaults, so that the saved colours can only return from the file.
  console.palette() = Palette::Defaults();
  terminal.Type({Enter, Key::Plain('S')});
  Application next(console);
  ASSERT_EQ(next.Run(), 0);
  EXPECT_EQ(SchemeOf(console.palette()), saved);
}

TEST_F(ColourMenuTest, AMonochromeScreenKeepsTheMonochromePaletteOverAColourFile) {
  ColourScheme scheme;
  scheme.fill(3);
  dir.WriteFile(kColourFileName, FormatColourText(scheme));
  testing::HeadlessTerminal mono(clock, true);
  Console monoConsole(mono, clock);
  mono.Type({Enter, Key::Plain('S')});
  Application app(monoConsole);
  ASSERT_EQ(app.Run(), 0);
  EXPECT_EQ(monoConsole.palette(), Palette::Monochrome());

  // The same file on a colour screen is the counterpart: it is loaded there, so the monochrome
  // result above does not come from a file that was missing or refused.
  terminal.Type({Enter, Key::Plain('S')});
  Application colour(console);
  ASSERT_EQ(colour.Run(), 0);
  EXPECT_EQ(SchemeOf(console.palette()), scheme);
}

}  // namespace
}  // namespace px3

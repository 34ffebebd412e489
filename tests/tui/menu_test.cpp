/*
 * Runs pull-down, simple and bar menus from queued keys and checks which items reach the
 * callbacks, what is drawn and whether the screen is put back; the item list is tested by itself
 * at the end. Init draws the menu, reads the keys and passes item numbers, counted from 1, to the
 * action, returning only once the menu has closed. Keys are therefore queued before Init, and
 * whatever is to be seen of an open menu is recorded inside the action. An action that returns
 * false keeps the menu open, so those pull-down scripts end with Esc.
 */
#include "tui/menu.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using namespace testing::key;
using testing::Key;

class MenuTest : public testing::UiFixture {
 protected:
  std::vector<std::string> Items() { return {"Chargement", "Sauvegarde", "Impression"}; }
  // Runs a pull-down menu at (26, 3); returns the items chosen, in order.
  std::vector<int> RunPullDown(std::initializer_list<Key> script, bool closeOnEnter = false) {
    // An empty script adds no keys, which lets a caller queue its own beforehand.
    terminal.Type(script);
    std::vector<int> chosen;
    PullDownMenu menu(console);
    menu.Init(
        26, 3, Items(),
        [&](int item) {
          // closeOnEnter becomes the action's answer: true closes the menu after the first choice,
          // false lets the script go on.
          chosen.push_back(item);
          return closeOnEnter;
        },
        [&](int item) { helped.push_back(item); }, console.palette().menuColours);
    return chosen;
  }
  // Filled by the help callback and not cleared by RunPullDown, so a test that runs several menus
  // has to empty it itself.
  std::vector<int> helped;
};

TEST_F(MenuTest, PullDownDrawsFramedItemsWithShadowAndHint) {
  console.Write("under the menu");
  const std::string before = Screen();
  std::vector<std::string> rows;
  terminal.Type({Enter, Esc});
  PullDownMenu menu(console);
  // The ten-letter items fill columns 26 to 35 and rows 3 to 5. The frame adds one cell on each
  // side and the shadow one more to the right and below, hence columns 25 to 37 and rows 2 to 7.
  menu.Init(26, 3, Items(), [&](int) {
    for (int y = 2; y <= 7; ++y) rows.push_back(Slice(y, 25, 37));
    rows.push_back(Row(25));
    return false;
  }, nullptr, console.palette().menuColours);
  const std::vector<std::string> expected = {
      "┌──────────┐ ",
      "│Chargement│░",
      "│Sauvegarde│░",
      "│Impression│░",
      "└──────────┘░",
      " ░░░░░░░░░░░░",
      "       F1: aide   Esc: menu précédent ↑ ↓: déplacements   <─┘: validation       ",
  };
  EXPECT_EQ(rows, expected);
  // The menu object still exists here, so it is the end of Init, not the destructor, that restores
  // the screen.
  EXPECT_EQ(Screen(), before);  // closed: the screen under it is back
}

// Down highlights the second item, on row 4. Its ten cells share one attribute, first letter
// included, while on the unhighlighted row 3 the first letter differs from the next in its
// foreground, the low four bits.
TEST_F(MenuTest, ItemColoursShowHighlightAndFirstLetters) {
  terminal.Type({Down, Enter, Esc});
  std::vector<std::uint8_t> attrs;
  PullDownMenu menu(console);
  menu.Init(26, 3, Items(), [&](int) {
    for (int x = 26; x <= 35; ++x) attrs.push_back(console.CellAt(x, 4).attr);
    attrs.push_back(console.CellAt(26, 3).attr);
    attrs.push_back(console.CellAt(27, 3).attr);
    return false;
  }, nullptr, console.palette().menuColours);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(attrs[static_cast<std::size_t>(i)], 0x5E) << i;
  EXPECT_EQ(attrs[10], 0x1B);  // first letter of an unhighlighted item
  EXPECT_EQ(attrs[11], 0x1E);
}

TEST_F(MenuTest, KeysMoveWrapSearchAndClose) {
  struct Case {
    const char* name;
    std::vector<Key> script;
    std::vector<int> chosen;
    std::vector<int> helped;
  };
  // A matching first letter chooses the item without Enter, so {i, Esc} already yields 3. The
  // plain semicolon matters because F1 arrives as 0 followed by 59, the code of that character;
  // taking the second byte alone would open the help.
  const std::vector<Case> cases = {
      {"up on the first wraps to the last", {Up, Enter, Esc}, {3}, {}},
      {"down on the last wraps to the first", {Up, Down, Enter, Esc}, {1}, {}},
      {"first letter selects and validates", {Key::Plain('i'), Esc}, {3}, {}},
      {"upper case letter too", {Key::Plain('S'), Esc}, {2}, {}},
      {"letter of no item does nothing", {Key::Plain('x'), Enter, Esc}, {1}, {}},
      {"letter of the highlighted item only", {Down, Key::Plain('s'), Esc}, {2}, {}},
      {"F1 keeps the menu open and the item", {Down, F1, Enter, Esc}, {2}, {2}},
      {"a plain ; is not F1", {Key::Plain(';'), Esc}, {}, {}},
      {"Esc closes at once", {Esc}, {}, {}},
  };
  for (const Case& c : cases) {
    helped.clear();
    // The keys are queued here because a vector cannot be passed as the initializer_list that
    // RunPullDown takes.
    for (const Key& k : c.script) terminal.Type(k);
    std::vector<int> chosen = RunPullDown({});
    EXPECT_EQ(chosen, c.chosen) << c.name;
    EXPECT_EQ(helped, c.helped) << c.name;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.name;
  }
}

TEST_F(MenuTest, AccentedLettersMatchOnlyThemselves) {
  // The items are converted to code page 437, where é is the single byte 130 sent below. The plain
  // e must then pass over étape and choose Etat, item 3.
  std::vector<std::string> items = {std::string("Sélection"_cp), std::string("étape"_cp),
                                    "Etat"};
  std::vector<int> chosen;
  terminal.Type({Key::Plain(130), Key::Plain('e'), Esc});  // é, then e
  PullDownMenu menu(console);
  menu.Init(10, 3, items, [&](int i) { chosen.push_back(i); return false; }, nullptr,
            console.palette().menuColours);
  EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
}

TEST_F(MenuTest, ActionReturningTrueClosesAndRestoresTheScreen) {
  console.Write("background text");
  const std::string before = Screen();
  // No Esc is queued: the action's true has to close the menu by itself.
  EXPECT_EQ(RunPullDown({Down, Enter}, true), (std::vector<int>{2}));
  EXPECT_EQ(Screen(), before);
}

TEST_F(MenuTest, AShadowOnTheBottomRowLeavesNoHintBehind) {
  const std::string before = Screen();
  terminal.Type(Esc);
  {
    PullDownMenu menu(console);
    // Three items from row 21 put the frame's bottom on row 24 and the shadow on row 25, which the
    // hint line also uses. The two overlap, so they have to be undone in the reverse order of
    // drawing, or part of one would come back with the other.
    menu.Init(30, 21, {"un", "deux", "trois"}, nullptr, nullptr, console.palette().menuColours);
  }
  EXPECT_EQ(Screen(), before);
  try {  // the same when a stop unwinds through an open menu
    terminal.Type(Enter);
    PullDownMenu menu(console);
    // The return type is spelled out because the body has no return statement, and the lambda
    // would otherwise be deduced as void.
    menu.Init(30, 21, {"un", "deux", "trois"}, [](int) -> bool { Stop(kExitGeometry, "x"); },
              nullptr, console.palette().menuColours);
  } catch (const ProgramStop&) {
  }
  EXPECT_EQ(Screen(), before);
}

// This menu's Init takes no help callback; F1 must neither choose nor move, so Down still lands on
// item 2.
TEST_F(MenuTest, SimpleMenuIgnoresF1) {
  std::vector<int> chosen;
  terminal.Type({F1, Down, Enter});
  SimpleMenu menu(console);
  menu.Init(30, 10, {"OUI", "NON"}, [&](int i) { chosen.push_back(i); return true; },
            console.palette().menuColours);
  EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(MenuTest, MenuBarPlacesItemsAndIgnoresEsc) {
  std::vector<Point> positions;
  // Esc comes after the fourth choice; the fifth is still reached, which shows that the bar stayed
  // open. Only item 5 returns true and ends Init.
  terminal.Type({Enter, Right, Enter, Right, Enter, Right, Enter, Esc, Right, Enter});
  MenuBar bar(console);
  bar.Init({"Personnalisa.", "Fichier", "EEPROM", "Couleurs", "Sortie"},
           [&](int item) {
             positions.push_back(bar.ItemPosition());
             return item == 5;
           },
           nullptr, console.palette().menuColours);
  EXPECT_EQ(bar.spacing(), 8);
  ASSERT_EQ(positions.size(), 5u);
  // Each column is the previous one plus the item's length and the spacing: 5 + 13 + 8 = 26, then
  // 26 + 7 + 8 = 41, 41 + 6 + 8 = 55 and 55 + 8 + 8 = 71.
  const int columns[] = {5, 26, 41, 55, 71};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(positions[static_cast<std::size_t>(i)].X, columns[i]);
  // Read after Init has returned: unlike a pull-down menu, the bar is still on the screen.
  EXPECT_EQ(Slice(1, 1, 30), "    Personnalisa.        Fichi");
}

TEST_F(MenuTest, GeometryThatDoesNotFitStops) {
  // Positions far off the screen stop like near ones, without the corner
  // arithmetic running out of range.
  const Point positions[] = {{70, 3}, {INT_MAX - 5, 3}, {10, INT_MAX}, {INT_MIN, 3}};
  for (const Point& at : positions) {
    try {
      PullDownMenu menu(console);
      menu.Init(at.X, at.Y, {"abcdefghijklmno"}, nullptr, nullptr, console.palette().menuColours);
      ADD_FAILURE() << at.X << "," << at.Y;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode(), kExitGeometry);
    }
    EXPECT_EQ(Row(25), std::string(80, ' '));  // the hint line was put back
  }
}

TEST(ItemListTest, PositionsAndEndMarker) {
  ItemList list;
  list.Init();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetCurrent(), "");
  EXPECT_TRUE(list.Seek(0));  // lands on the end marker
  // Insert puts the new item in front of the current one and makes it current, so inserting b and
  // then a gives the order a, b.
  list.Insert("b");
  EXPECT_EQ(list.GetCurrent(), "b");
  list.Insert("a");
  list.Prev();  // on the first: no move
  EXPECT_EQ(list.GetCurrent(), "a");
  EXPECT_EQ(list.GetNth(2), "b");
  EXPECT_FALSE(list.Seek(2));
  EXPECT_TRUE(list.Seek(1));
  list.Next();
  list.Next();  // stays on the end marker
  EXPECT_TRUE(list.AtEnd());
  list.First();
  list.Delete();
  // Deleting the current item makes its successor current.
  EXPECT_EQ(list.GetCurrent(), "b");
  try {
    // One item is left, so the number 2, valid before the deletion, now causes a stop.
    list.GetNth(2);
    FAIL();
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode(), kExitItemNumber);
  }
}

}  // namespace
}  // namespace px3

#include "tui/window.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

class WindowTest : public testing::UiFixture {
 protected:
  // Opens a window and returns the exit code of the stop it caused, or 0.
  int OpenStops(int x1, int y1, int x2, int y2, bool framed, bool shadow) {
    try {
      Window w(console);
      w.Init(x1, y1, x2, y2, {.saveUnder = true, .framed = framed, .shadow = shadow}, 1, 14);
      return 0;
    } catch (const ProgramStop& stop) {
      return stop.exitCode();
    }
  }
};

TEST_F(WindowTest, GeometryStops) {
  struct Case {
    int x1, y1, x2, y2;
    bool framed, shadow;
    int code;
  };
  const Case cases[] = {
      {2, 2, 79, 24, true, false, 0},      // the frame exactly reaches the screen edge
      {1, 2, 10, 5, true, false, 200},     // frame left of column 1
      {2, 1, 10, 5, true, false, 200},     // frame above row 1
      {2, 2, 80, 5, true, false, 200},     // frame right of the last column
      {2, 2, 10, 25, true, false, 200},    // frame below the last row
      {2, 2, 78, 23, true, true, 0},       // the largest framed, shadowed window
      {2, 2, 79, 23, true, true, 200},
      {2, 2, 78, 24, true, true, 200},
      {1, 1, 80, 25, false, false, 0},     // unframed: the whole screen
      {10, 5, 9, 5, false, false, 200},    // x1 > x2
      {10, 6, 12, 5, false, false, 200},   // y1 > y2
      {1, 1, 81, 1, false, false, 200},
      {0, 1, 10, 1, false, false, 200},    // left of the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(OpenStops(c.x1, c.y1, c.x2, c.y2, c.framed, c.shadow), c.code)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
}

TEST(LastCellTest, SaturatesAtTheIntRange) {
  EXPECT_EQ(LastCell(26, 10), 35);
  EXPECT_EQ(LastCell(5, 0), 4);
  EXPECT_EQ(LastCell(INT_MAX - 5, 15), INT_MAX);
  EXPECT_EQ(LastCell(INT_MIN, 0), INT_MIN);
}

TEST_F(WindowTest, FrameShadowAndTitles) {
  Window w(console);
  w.Init(3, 3, 10, 4, {.saveUnder = true, .framed = true, .doubleLine = true, .shadow = true}, 1,
         14);
  console.SetForeground(15);
  w.SetTitle("Titre");
  w.SetBottomTitle("bas");
  EXPECT_EQ(Slice(2, 2, 12), "╔ Titre ═╗ ");
  EXPECT_EQ(Slice(3, 2, 12), "║        ║░");
  EXPECT_EQ(Slice(5, 2, 12), "╚═ bas ══╝░");
  EXPECT_EQ(Slice(6, 2, 12), " ░░░░░░░░░░");
  EXPECT_EQ(AttrAt(5, 2), 0x1F);  // the title in the colours current when it was set
  EXPECT_EQ(AttrAt(2, 2), 0x1E);  // the frame in the window's
  // A new title erases the old one.
  w.SetTitle("");
  EXPECT_EQ(Slice(2, 2, 11), "╔════════╗");
  // A title longer than the inner width starts left of it; what would fall
  // off the screen is not drawn.
  w.SetTitle("un titre bien long");
  EXPECT_EQ(Slice(2, 1, 16), "titre bien long ");
  Window right(console);
  right.Init(30, 10, 37, 11, {.saveUnder = true, .framed = true}, 1, 14);
  right.SetTitle("un titre bien long");
  EXPECT_EQ(Slice(9, 23, 44), "  un titre bien long  ");
}

TEST_F(WindowTest, TitleOnAnUnframedWindowStops) {
  Window w(console);
  w.Init(3, 3, 10, 4, WindowStyle{}, 1, 14);
  EXPECT_THROW(w.SetTitle("x"), ProgramStop);
}

TEST_F(WindowTest, ClosingPutsBackWhatWasUnderUnlessNotSaved) {
  console.Write("abcdefghijklmnop");
  const std::string before = Screen();
  {
    Window saved(console);
    saved.Init(3, 2, 8, 3, {.saveUnder = true, .framed = true, .shadow = true}, 2, 15);
    console.Write("inside");
    EXPECT_EQ(Slice(2, 3, 8), "inside");
  }  // closed by its destructor
  EXPECT_EQ(Screen(), before);
  Window unsaved(console);
  unsaved.Init(3, 2, 8, 3, {.framed = true}, 2, 15);
  unsaved.Done();
  EXPECT_EQ(Slice(1, 2, 9), "┌──────┐");  // its image stays on the screen
}

TEST_F(WindowTest, HintLineCentresAndColoursKeys) {
  HintLine hint(console);
  hint.Init(HintText().Key("F1").Text(": aide"));
  EXPECT_EQ(Row(25), std::string(36, ' ') + "F1: aide" + std::string(36, ' '));
  EXPECT_EQ(AttrAt(37, 25), 0x1B);
  EXPECT_EQ(AttrAt(39, 25), 0x1E);
  hint.Done();
  EXPECT_EQ(Row(25), std::string(80, ' '));

  HintLine full(console);
  full.Init(std::string(78, 'x'));  // screen width less 2: accepted, from column 2
  EXPECT_EQ(Slice(25, 1, 2), " x");
  full.Done();
  for (const std::string& bad : {std::string(79, 'x'), std::string("a\0b", 3)}) {
    try {
      HintLine h(console);
      h.Init(bad);
      ADD_FAILURE();
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode(), kExitHintOrList);
    }
  }
}

}  // namespace
}  // namespace px3

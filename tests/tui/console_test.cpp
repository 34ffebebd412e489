/*
 * Checks the console's writing, regions, colours, key draining, melody and mode setting and, apart
 * from it, the code page 437 conversions. The fixture gives each console test a fresh console on a
 * headless terminal and a virtual clock, so no state passes between tests and times are exact.
 * Text is read back from the terminal after presenting the console, attributes straight from the
 * console's own cells.
 */
#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "platform/process/stop.h"
#include "tui/window.h"
#include "ui_fixture.h"

namespace px3 {
namespace {

using testing::UiFixture;

class ConsoleTest : public UiFixture {};

TEST_F(ConsoleTest, TextWrapsAndScrollsInsideTheRegion) {
  console.SetOutputRegion(11, 3, 15, 4);  // 5 x 2 region
  console.Write("abcdefgh");
  EXPECT_EQ(Slice(3, 11, 15), "abcde");
  EXPECT_EQ(Slice(4, 11, 15), "fgh  ");
  console.Write("ij");  // fills row 2 and wraps: the region scrolls
  EXPECT_EQ(Slice(3, 11, 15), "fghij");
  EXPECT_EQ(Slice(4, 11, 15), "     ");
  EXPECT_EQ(Slice(2, 11, 15), "     ");  // nothing outside the region moved
  EXPECT_EQ(Slice(5, 11, 15), "     ");
  // Cursor positions count from 1 inside the region: (1, 2) is screen column 11, row 4.
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursor) {
  console.SetOutputRegion(1, 1, 10, 3);
  console.Write("ab\bX");
  EXPECT_EQ(Slice(1, 1, 3), "aX ");
  console.Write("\rZ");
  EXPECT_EQ(Slice(1, 1, 3), "ZX ");
  console.Write("\b\b\bq");  // backspace stops at column 1
  EXPECT_EQ(Slice(1, 1, 2), "qX");
  console.Write("\n");  // line feed keeps the column
  EXPECT_EQ(console.WhereX(), 2);
  EXPECT_EQ(console.WhereY(), 2);
  console.Write("\a");
  EXPECT_EQ(terminal.bells(), 1);
  EXPECT_EQ(Slice(2, 1, 3), "   ");
}

TEST_F(ConsoleTest, InvalidRegionsAndPositionsAreIgnored) {
  console.SetOutputRegion(5, 5, 20, 10);
  // Left column 10 lies past right column 5, and in the next call 81 lies past the 80 columns:
  // both must leave the first region in force.
  console.SetOutputRegion(10, 10, 5, 12);
  console.SetOutputRegion(1, 1, 81, 25);
  EXPECT_EQ(console.region(), (Rect{5, 5, 20, 10}));
  console.GoToXY(3, 2);
  // The region is 16 columns wide, 5 to 20, so column 17 is refused and the cursor keeps (3, 2).
  console.GoToXY(17, 1);
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(ConsoleTest, SaveAndRestoreRectanglePutBackCellsAndAttributes) {
  console.SetForeground(14);
  console.SetBackground(9);  // taken modulo 8
  console.Write("hello");
  std::vector<Cell> saved;
  // The corners come row first, unlike SetOutputRegion's: rows 1 to 2 by columns 1 to 5 make ten
  // cells.
  console.SaveScreenRect(saved, 1, 1, 2, 5);
  ASSERT_EQ(saved.size(), 10u);
  console.SetOutputRegion(1, 1, 80, 25);
  console.SetAttribute(0x07);
  console.ClearRegion();
  console.RestoreScreenRect(saved, 1, 1, 2, 5);
  EXPECT_EQ(Slice(1, 1, 5), "hello");
  // Background 9 modulo 8 is 1, with foreground 14: 0x1E.
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
}

TEST_F(ConsoleTest, PokeTextKeepsAttributesAndCursor) {
  console.SetOutputRegion(3, 3, 6, 3);
  console.SetBackground(4);
  console.ClearRegion();
  console.GoToXY(2, 1);
  // The cursor stands on screen column 4, so z lands on column 7, one past the region, and takes
  // the 0x07 found there.
  console.PokeText("wxyz");  // cut to the region's width, from the cursor on
  EXPECT_EQ(Slice(3, 3, 8), " wxyz ");
  EXPECT_EQ(AttrAt(4, 3), 0x47);
  EXPECT_EQ(AttrAt(7, 3), 0x07);
  EXPECT_EQ(console.WhereX(), 2);
}

TEST_F(ConsoleTest, FlushKeyboardDrainsKeysThatArriveWithin100ms) {
  terminal.TypeAt(0, testing::Key::Plain('a'));
  terminal.TypeAt(50, testing::Key::Plain('b'));
  terminal.TypeAt(140, testing::Key::Plain('c'));
  // The keys before are at most 90 ms apart, so each prolongs the drain; this one comes 260 ms
  // after c and must be left for ReadKey.
  terminal.TypeAt(400, testing::Key::Plain('d'));
  console.FlushKeyboard();
  EXPECT_EQ(clock.Now(), 240);  // 100 ms after the last key of the burst
  EXPECT_FALSE(console.KeyPressed());
  EXPECT_EQ(console.ReadKey(), 'd');
}

TEST_F(ConsoleTest, BeepPlaysTheAlertMelody) {
  console.Beep();
  ASSERT_EQ(terminal.sounds().size(), 20u);
  EXPECT_EQ(terminal.sounds()[0].hertz, 782);
  EXPECT_EQ(terminal.sounds()[2].hertz, 586);
  EXPECT_EQ(clock.Now(), 700);
}

TEST_F(ConsoleTest, SpecialScreenModesStop) {
  for (int mode : {20, 85, 254, 255}) {
    try {
      console.SetScreenMode(static_cast<std::uint16_t>(mode));
      ADD_FAILURE() << mode;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode(), kExitGeometry);
    }
  }
  console.SetScreenMode(3);
  EXPECT_EQ(console.screenColumns(), 80);
  EXPECT_EQ(console.screenRows(), 25);
}

TEST(Cp437Test, LiteralsAndConversionsAgree) {
  constexpr std::string_view s = "Sélection ░╔"_cp;
  ASSERT_EQ(s.size(), 12u);
  EXPECT_EQ(static_cast<unsigned char>(s[1]), 130);
  EXPECT_EQ(static_cast<unsigned char>(s[10]), 176);
  EXPECT_EQ(static_cast<unsigned char>(s[11]), 201);
  EXPECT_EQ(Cp437ToUtf8(s), "Sélection ░╔");
  EXPECT_EQ(Utf8ToCp437("Sélection ░╔"), s);
  // The euro sign is not in code page 437: its three UTF-8 bytes become a single '?'.
  EXPECT_EQ(Utf8ToCp437("€x"), "?x");
}

}  // namespace
}  // namespace px3

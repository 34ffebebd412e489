/*
 * Scripts keys into the real "Affichage" menu and checks the layouts both on the recorded screens
 * and in the configuration. Each test queues its keys with Keys and SnapThen before Run, because
 * Run returns only once the menu is left and expects every queued key to have been used. SnapThen
 * records the screen before its own keys are typed, so snapshots[n] shows what the earlier stages
 * left. The fixture decodes a small image into config, which gives the tests the same two starting
 * layouts, and Cells turns a layout into letters for comparison.
 */
#include "radio/display_screens.h"

#include <gtest/gtest.h>

#include "config_tree_fixture.h"
#include "help/help_viewer.h"
#include "image/codec.h"
#include "config/display_symbols.h"
#include "save_load_save.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// The letter at index k stands for symbol code k, as Cells indexes this text directly: code 1
// gives a blank, 3 gives C and 7 gives M. The order must therefore follow the codes.
constexpr std::string_view kLetters = "? ^CHARMvKIa";

// Gives one letter per cell, so the expected texts are 16 characters long, trailing blanks
// included. Cell values must stay below 12, the length of kLetters, since string_view does not
// check the index.
std::string Cells(const DisplayLayout& layout) {
  std::string s;
  for (std::uint8_t k : layout) s += kLetters[k];
  return s;
}

// "Affichage" highlighted at (7, 7): the mode menu opens at (10, 9), so the
// standard list opens at (27, 11) and the telephone list at (27, 12).
class DisplayScreensTest : public ConfigTreeFixture {
 protected:
  DisplayScreensTest() {
    // The image is zero but for nine bytes at 0x013 to 0x01B, so the starting layouts come out of
    // DecodeImage as a file's would, not from cells set by hand.
    EepromImage image{};
    const std::uint8_t bytes[] = {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2};
    for (std::size_t i = 0; i < sizeof bytes; ++i) image[0x013 + i] = bytes[i];
    DecodeImage(image, config);  // MMMAAA R CCHK / MMMIaa R CCHK
  }
  // "Affichage" chosen in the configuration menu, until its menu is left.
  void Run() { OpenBranch(kDisplay); }
  // The panel's five rows, frame included.
  static std::vector<std::string> Panel(const Snapshot& s) {
    std::vector<std::string> rows;
    // Rows 3 to 7 become indexes 0 to 4: the standard layout is Panel(s)[1], from row 4, and the
    // telephone layout Panel(s)[3], from row 6.
    for (int y = 3; y <= 7; ++y) rows.push_back(s.Slice(y, 52, 73));
    return rows;
  }
  // Reads four rows, a frame around two lines of text. x1, y1 and x2 are the frame's own edges, so
  // the text starts at (x1 + 1, y1 + 1).
  static std::vector<std::string> ErrorWindow(const Snapshot& s, int x1, int y1, int x2) {
    return {s.Slice(y1, x1, x2), s.Slice(y1 + 1, x1, x2), s.Slice(y1 + 2, x1, x2),
            s.Slice(y1 + 3, x1, x2)};
  }
};

TEST_F(DisplayScreensTest, PanelShowsBothLayoutsUnderTheModeMenu) {
  config.selcall.telephoneModeCall = true;
  const std::string before = Screen();
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(Panel(s), (std::vector<std::string>{
                          "╔ Affichage standard ╗",
                          "║  MMMAAA R CCHK     ║",
                          "╠════════════════════╣",
                          "║  MMMIaa R CCHK     ║",
                          "╚══ Aff. mode Tél. ══╝",
                      }));
  // Attr takes the column first, while Slice takes the row first. Cell n of a layout is on column
  // 54 + n, so columns 55 and 70 are the first and last of the 16 cells, and column 54 is still
  // margin in the panel's own colours.
  EXPECT_EQ(s.Attr(55, 4), 0x06) << "symbols in symbolColour on black";
  EXPECT_EQ(s.Attr(70, 6), 0x06);
  EXPECT_EQ(s.Attr(54, 4), 0x70);
  EXPECT_EQ(s.Attr(60, 5), 0x70);
  EXPECT_EQ(s.Slice(9, 10, 23), "Mode Normal   ");
  EXPECT_EQ(s.Slice(10, 10, 23), "Mode Téléphone");
  EXPECT_EQ(Screen(), before);
}

TEST_F(DisplayScreensTest, WithoutTelephoneModeThereIsNoTelephoneDisplayToBuild) {
  SnapThen(Script{key::Down, key::Enter});
  SnapThen(Script{key::Enter});  // the key that closes the error
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(Panel(snapshots[0])[3], "║   PAS D'AFFICHAGE  ║");
  // The error's text starts two rows below the chosen item and five columns left of it: "Mode
  // Téléphone" at (10, 10) gives text at (5, 12), hence a frame from (4, 11).
  EXPECT_EQ(ErrorWindow(snapshots[1], 4, 11, 27), (std::vector<std::string>{
                                                      "╔═══════ erreur ═══════╗",
                                                      "║pas de mode téléphone ║",
                                                      "║pas d'affichage       ║",
                                                      "╚══════════════════════╝",
                                                  }));
  EXPECT_EQ(snapshots[1].Attr(5, 12), 0x4F) << "alert colours";
  EXPECT_EQ(snapshots[1].Hint(KeyAttribute()), "Appuyez sur une touche");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Panel(snapshots[2]), Panel(snapshots[0])) << "the error closed, nothing changed";
  // The panel lies beside the error window and could not show that the window has gone, so a row
  // the window did cover is compared too.
  EXPECT_EQ(snapshots[2].Slice(12, 4, 27), snapshots[0].Slice(12, 4, 27));
}

TEST_F(DisplayScreensTest, StandardConstructionReplacesTheLayout) {
  SnapThen(Script{key::Enter});  // "Mode Normal"
  SnapThen(T("I"));              // indications
  // M takes cells 1 to 3, K cell 4 and H cell 5. The space chosen with E falls on cell 6, where it
  // looks the same as the unused cells after it, so the result reads MMMKH and blanks.
  SnapThen(T("KHEF"));           // horn, loudspeaker, space, end
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 4u);
  const Snapshot& start = snapshots[1];
  EXPECT_EQ(start.Slice(11, 4, 25), "│Nouveau symbole :   │");
  EXPECT_EQ(start.Slice(15, 52, 73), "╔ Affichage standard ╗");
  EXPECT_EQ(start.Slice(16, 52, 73), "║                    ║");
  EXPECT_EQ(start.Slice(17, 52, 73), "╚═══ construction ═══╝");
  EXPECT_EQ(start.Slice(11, 27, 44), "Espace            ");
  // The arrows here and on row 18 are the symbols themselves, in the column where "Klaxon" shows
  // its K; they are not scroll marks.
  EXPECT_EQ(start.Slice(12, 27, 44), "Mesure de champs ↑");
  EXPECT_EQ(start.Slice(18, 27, 44), "Com en cours     ↓");
  EXPECT_EQ(start.Slice(20, 27, 44), "Fin de saisie     ");
  EXPECT_EQ(snapshots[2].Slice(16, 52, 73), "║  MMM               ║");
  EXPECT_EQ(snapshots[2].Attr(55, 16), 0x06);
  const Snapshot& done = snapshots[3];
  EXPECT_EQ(Panel(done)[1], "║  MMMKH             ║");
  EXPECT_EQ(done.Slice(16, 52, 73), "                      ") << "construction window closed";
  EXPECT_EQ(done.Slice(11, 4, 25), "     └──────────────┘ ") << "prompt closed over the menu";
  EXPECT_EQ(Cells(config.display.standardDisplay), "MMMKH           ");
  EXPECT_EQ(Cells(config.display.telephoneDisplay), "MMMIaa R CCHK   ") << "not rebuilt";
}

TEST_F(DisplayScreensTest, ASymbolChosenTwiceIsRefusedAndTheListStaysOpen) {
  Keys(Script{key::Enter} + T("K"));
  SnapThen(T("K"));
  SnapThen(Script{key::Enter});
  // Two Escs: one for the list, which the refusal left open, and one for the mode menu.
  SnapThen(Script{key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  // Two rows below "Klaxon", row 19, from five columns left of the list.
  EXPECT_EQ(ErrorWindow(snapshots[1], 21, 20, 46), (std::vector<std::string>{
                                                       "╔════════ erreur ════════╗",
                                                       "║symbole déjà utilisé ou ║",
                                                       "║symbole trop long       ║",
                                                       "╚════════════════════════╝",
                                                   }));
  EXPECT_EQ(snapshots[2].Slice(16, 52, 73), "║  K                 ║");
  EXPECT_EQ(snapshots[2].Slice(19, 27, 44), "Klaxon           K") << "list still open";
  EXPECT_EQ(Cells(config.display.standardDisplay), "MMMAAA R CCHK   ") << "Esc keeps it";
  EXPECT_TRUE(SymbolOf(config.display, kSymbolHorn).placed) << "the construction's flags stay";
}

TEST_F(DisplayScreensTest, EndingWithoutTheMandatorySymbolsIsRefused) {
  Keys(Script{key::Enter});
  SnapThen(T("F"));
  SnapThen(Script{key::Enter});
  // A single Esc is enough, since the refused end has already closed the list and only the mode
  // menu remains.
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(ErrorWindow(snapshots[1], 24, 16, 45), (std::vector<std::string>{
                                                       "╔══════ erreur ══════╗",
                                                       "║symbole obligatoire ║",
                                                       "║non présent         ║",
                                                       "╚════════════════════╝",
                                                   }));
  EXPECT_EQ(snapshots[1].Slice(20, 27, 44), "                  ") << "the list has closed";
  EXPECT_EQ(Panel(snapshots[2])[1], "║  MMMAAA R CCHK     ║");
  EXPECT_EQ(Cells(config.display.standardDisplay), "MMMAAA R CCHK   ");
}

// With two channel digits C takes two cells without a question; with one or none the length is
// asked, from that number of digits up to 2. N is typed first, so C leads the layout: one digit
// and the answer 1 give CMMMKH.
TEST_F(DisplayScreensTest, ChannelSymbolTakesTheDigitsTheChannelsNeed) {
  struct Case {
    std::uint8_t channelDigits;
    const char* answer;  // typed into "Nombre de C", empty when not asked
    const char* layout;
  };
  const Case cases[] = {
      {2, "", "CCMMMKH         "},  {1, "1", "CMMMKH          "}, {1, "2", "CCMMMKH         "},
      {0, "0", "MMMKH           "}, {0, "2", "CCMMMKH         "},
  };
  for (const Case& c : cases) {
    // The tree is built once and serves every Run, so each case resets the same config in place.
    // The snapshots are cleared as well, so that index 0 belongs to the current case.
    config = RadioConfig{};
    config.channelPlan.channelDigits = c.channelDigits;
    snapshots.clear();
    const bool asked = *c.answer != '\0';
    Keys(Script{key::Enter} + T("N"));
    const Script rest = T("IKHF") + key::Esc;
    if (asked)
      SnapThen(T(c.answer) + rest);
    else
      Keys(rest);
    Run();
    const std::string name = "digits " + std::to_string(c.channelDigits) + " answer " + c.answer;
    EXPECT_EQ(Cells(config.display.standardDisplay), c.layout) << name;
    EXPECT_EQ(SymbolOf(config.display, kSymbolChannel).length,
              std::count(c.layout, c.layout + 16, 'C'))
        << name;
    ASSERT_EQ(snapshots.size(), asked ? 1u : 0u) << name;
    if (asked) {
      // Two rows below "Numéro canal", five columns left of the list.
      EXPECT_EQ(snapshots[0].Slice(15, 22, 41), "Nombre de C :       ") << name;
      EXPECT_EQ(snapshots[0].Hint(KeyAttribute()),
                std::string("[Esc] : menu précédent  [E]ntrez un nombre entre [") +
                    (c.channelDigits == 0 ? "0" : "1") + "] et [2]")
          << name;
    }
  }
}

// A construction asks for the length of "C" and may then end without
// replacing the layout (Esc, or a mandatory symbol missing): the length
// stays, and the layouts follow it at once, so that the file saved next is
// the one a later load and save gives.
TEST_F(DisplayScreensTest, AFileSavedAfterAConstructionIsSavedAgainTheSame) {
  EepromImage file{};
  const std::uint8_t bytes[] = {0x0C, 0x37, 0x9B, 0x0C, 0x34, 2, 3, 1, 2};
  for (std::size_t i = 0; i < sizeof bytes; ++i) file[0x013 + i] = bytes[i];
  struct Case {
    const char* what;
    Script keys;  // after "Numéro canal" in the standard list
    std::uint8_t channelLength;
    const char* layout;
  };
  // In MMMAAA R CCHK the C cells are 10 and 11. Length 0 blanks both and length 1 only the second,
  // while H and K stay on cells 12 and 13 instead of moving left. The last case replaces the whole
  // layout, so no gap is left in it.
  const Case cases[] = {
      {"no C, then Esc", T("0") + key::Esc, 0, "MMMAAA R   HK   "},
      {"one C, then Esc", T("1") + key::Esc, 1, "MMMAAA R C HK   "},
      {"no C, then the end refused", T("0") + T("F") + key::Enter, 0, "MMMAAA R   HK   "},
      {"no C, then a whole construction", T("0") + T("IKHF"), 0, "MMMKH           "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeImage(file, config);
    // Without channel digits "Numéro canal" asks for the length and accepts 0, which the cases
    // need; one digit would put the lower limit at 1, and two would skip the question.
    config.channelPlan.channelDigits = 0;
    // The last Esc leaves the mode menu, so the keys of a case must themselves close the list: by
    // Esc, by an accepted end, or by a refused end with the Enter that closes its error.
    Keys(Script{key::Enter} + T("N") + c.keys + key::Esc);
    Run();
    EXPECT_EQ(SymbolOf(config.display, kSymbolChannel).length, c.channelLength);
    EXPECT_EQ(Cells(config.display.standardDisplay), c.layout);
    ScratchDir dir;
    const auto [first, second] = SaveLoadSave(config, file, dir);
    EXPECT_EQ(first, second);
  }
}

TEST_F(DisplayScreensTest, TelephoneConstructionStartsAfterTheFixedPrefix) {
  // Either telephone flag makes the telephone layout available: telephoneModeCall does in the
  // first test, this one does here.
  config.selcall.decodeTelephoneMode = true;
  Keys(Script{key::Down, key::Enter});
  // The list keeps its highlight after a choice, so one Down in each later stage walks through its
  // four items in order.
  SnapThen(Script{key::Enter});             // space on cell 4
  SnapThen(Script{key::Down, key::Enter});  // I on cell 5
  SnapThen(Script{key::Down, key::Enter});  // a on cells 6 and 7, R kept
  SnapThen(Script{key::Down, key::Enter});  // "Fin de saisie"
  SnapThen(Script{key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 5u);
  // A title one column narrower than the window starts on the frame's corner.
  EXPECT_EQ(snapshots[0].Slice(15, 52, 73), " Affichage téléphone ╗");
  EXPECT_EQ(snapshots[0].Slice(16, 52, 73), "║  MMM               ║");
  EXPECT_EQ(snapshots[0].Slice(12, 27, 44), "Espace            ");
  EXPECT_EQ(snapshots[0].Slice(13, 27, 44), "numéro interface I");
  EXPECT_EQ(snapshots[0].Slice(14, 27, 44), "Numéro abonné    a");
  EXPECT_EQ(snapshots[0].Slice(15, 27, 44), "Fin de saisie     ");
  // The old layout MMMIaa R has R on cell 8. The new symbols fill cells 4 to 7, so R now follows
  // aa directly; the old CCHK further right is not carried over.
  EXPECT_EQ(snapshots[3].Slice(16, 52, 73), "║  MMM IaaR          ║");
  EXPECT_EQ(Panel(snapshots[4])[3], "║  MMM IaaR          ║");
  EXPECT_EQ(Cells(config.display.telephoneDisplay), "MMM IaaR        ");
  EXPECT_EQ(Cells(config.display.standardDisplay), "MMMAAA R CCHK   ");
}

TEST_F(DisplayScreensTest, F1ShowsTheTopicOfTheHighlightedItem) {
  ScratchDir dir;
  std::string text;
  // Each line holds its own number, so the first line shown tells which topic was opened.
  for (int n = 1; n <= 1300; ++n) text += "ligne " + std::to_string(n) + "\r\n";
  dir.WriteFile(kHelpFileName, text);
  Keys(Script{key::Down, key::F1});
  SnapThen(Script{key::Enter});  // closes the help
  // The highlight is still on "Mode Téléphone" after the help, so Up returns to "Mode Normal".
  // Enter then opens the standard list, and two Downs reach its third item, "Numéro canal".
  SnapThen(Script{key::Up, key::Enter, key::Down, key::Down, key::F1});
  SnapThen(Script{key::Enter});
  SnapThen(Script{key::Esc, key::Esc});
  Run();
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[0].Slice(8, 20, 29), "ligne 1101");
  EXPECT_EQ(snapshots[0].Slice(16, 20, 29), "ligne 1109");
  EXPECT_EQ(snapshots[2].Slice(8, 20, 29), "ligne 1131");
  EXPECT_EQ(snapshots[2].Slice(15, 20, 29), "ligne 1138");
  // This topic has eight lines, 1131 to 1138, so the ninth row stays blank, where the first topic
  // filled rows 8 to 16.
  EXPECT_EQ(snapshots[2].Slice(16, 20, 29), "          ");
}

}  // namespace
}  // namespace px3

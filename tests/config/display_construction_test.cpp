/*
 * Checks how a new layout for the 16-cell display is built symbol by symbol, once for the standard
 * display and once for the telephone display. The fixture's construction works directly on its
 * DisplayConfig: the symbol lengths and mandatory flags set there steer what is accepted, and a
 * successful commit writes the layout back there. The usual order is start, add symbols, finish,
 * commit. The telephone tests set a standard layout first, because the cells kept from it decide
 * where new symbols can go.
 */
#include "config/display_construction.h"

#include <gtest/gtest.h>

#include "display_letters.h"

#include <optional>
#include <string>
#include <vector>

#include "config/display_symbols.h"

namespace px3 {

// GoogleTest prints values in failure messages through PrintTo; the quotes make an empty text or a
// trailing blank visible.
void PrintTo(const DisplayRefusal& r, std::ostream* os) {
  *os << '"' << r.first << "\" / \"" << r.second << '"';
}

namespace {

// Layouts one character per cell, as in the codec tests.
using testing::Cells;
using testing::kLetters;
using testing::Layout;

// The position in kLetters is the symbol number itself. A letter that is not in kLetters gives
// npos, which is no symbol, so layouts here must keep to its letters.
int SymbolFor(char letter) { return static_cast<int>(kLetters.find(letter)); }

class DisplayConstructionTest : public ::testing::Test {
 protected:
  // Adds the symbols named by their letters; the first refusal is returned.
  std::optional<DisplayRefusal> Standard(std::string_view letters) {
    // Stops at the first refusal; the symbols accepted before it stay in the construction.
    for (char c : letters)
      if (auto r = construction.AddStandard(SymbolFor(c))) return r;
    return std::nullopt;
  }
  std::optional<DisplayRefusal> Telephone(std::string_view letters) {
    for (char c : letters)
      if (auto r = construction.AddTelephone(SymbolFor(c))) return r;
    return std::nullopt;
  }
  DisplaySymbol& Symbol(int k) { return SymbolOf(display, k); }

  DisplayConfig display;
  // Must stay declared after display: members are initialised in declaration order, and this one
  // is built from display.
  DisplayConstruction construction{display};
};

TEST_F(DisplayConstructionTest, SymbolsFollowEachOtherAndReplaceTheLayout) {
  // K fills the old layout, yet K is accepted below: only symbols placed since the start count as
  // used.
  display.standardDisplay = Layout("KKKKKKKKKKKKKKKK");
  Symbol(kSymbolCallCode).length = 3;
  Symbol(kSymbolChannel).length = 2;  // as the channel question left it
  construction.StartStandard();
  EXPECT_EQ(Standard("MA ^KvC H"), std::nullopt);
  // M takes 3 cells, A 3 and C 2, the other six one each: 14 cells, so the construction is not
  // done by itself and the commit leaves two blanks at the end.
  EXPECT_EQ(Cells(construction.cells(), construction.length()), "MMMAAA ^KvCC H");
  EXPECT_FALSE(construction.done());
  construction.Finish();
  EXPECT_EQ(construction.CommitStandard(), std::nullopt);
  EXPECT_EQ(Cells(display.standardDisplay), "MMMAAA ^KvCC H  ");
}

TEST_F(DisplayConstructionTest, TheSixteenthCellEndsTheConstruction) {
  construction.StartStandard();
  // Eleven blanks, three cells of M, then K and H make exactly 16, which sets done without a call
  // to Finish.
  EXPECT_EQ(Standard("           MKH"), std::nullopt);
  EXPECT_EQ(construction.length(), 16);
  EXPECT_TRUE(construction.done());
}

TEST_F(DisplayConstructionTest, RefusalsLeaveTheConstructionAsItWas) {
  struct Case {
    const char* name;
    const char* before;  // accepted first
    char refused;
    DisplayRefusal why;
  };
  // A symbol must fit whole: after 14 blanks M would end on cell 17, and so would a two-cell
  // channel after 15. The channel has refusals of its own, while other symbols share one for both
  // causes. Only the space may be repeated.
  const Case cases[] = {
      {"a symbol used twice", "K", 'K', refusal::kUsedOrTooLong},
      {"indications on the last two cells", "              ", 'M', refusal::kUsedOrTooLong},
      {"the channel used twice", "C", 'C', refusal::kChannelUsed},
      {"the channel on the last cell", "               ", 'C', refusal::kChannelTooLong},
      {"a space after a full layout", "                ", ' ', refusal::kUsedOrTooLong},
  };
  for (const Case& c : cases) {
    Symbol(kSymbolChannel).length = 2;
    construction.StartStandard();
    ASSERT_EQ(Standard(c.before), std::nullopt) << c.name;
    // Taken before the refused symbol is tried, so that the comparison below catches a partly
    // written symbol.
    const std::string cells = Cells(construction.cells(), construction.length());
    EXPECT_EQ(construction.AddStandard(SymbolFor(c.refused)), c.why) << c.name;
    EXPECT_EQ(Cells(construction.cells(), construction.length()), cells) << c.name;
  }
}

TEST_F(DisplayConstructionTest, EveryMandatorySymbolMustBePlaced) {
  display.standardDisplay = Layout("MMMAAA R CCHK   ");
  struct Case {
    const char* name;
    const char* letters;
    std::optional<DisplayRefusal> result;
  };
  // With a channel present, a call sequence with variable tones and none in
  // the relay sequence, C and A join H, M and K.
  Symbol(kSymbolChannel).mandatory = true;
  Symbol(kSymbolChannel).length = 1;
  Symbol(kSymbolCallCode).length = 2;
  Symbol(kSymbolCallCode).mandatory = true;
  // The interface and subscriber symbols are also mandatory from start-up, but the last case is
  // accepted without them: a standard commit does not ask for them.
  const Case cases[] = {
      {"nothing placed", "", refusal::kMandatoryMissing},
      {"no channel", "MKHA", refusal::kMandatoryMissing},
      {"no call code", "MKHC", refusal::kMandatoryMissing},
      {"all five", "CMKHA", std::nullopt},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, since an accepted commit replaces the standard layout.
    const DisplayLayout before = display.standardDisplay;
    construction.StartStandard();
    ASSERT_EQ(Standard(c.letters), std::nullopt) << c.name;
    construction.Finish();
    EXPECT_EQ(construction.CommitStandard(), c.result) << c.name;
    if (c.result) {
      EXPECT_EQ(display.standardDisplay, before) << c.name;
    }
  }
  EXPECT_EQ(Cells(display.standardDisplay), "CMMMKHAA        ");
}

TEST_F(DisplayConstructionTest, TelephoneLayoutKeepsThePrefixAndTheStandardCells) {
  display.standardDisplay = Layout("MMMAAA R CCHK   ");
  Symbol(kSymbolSubscriber).length = 2;
  Symbol(kSymbolSubscriber).mandatory = true;
  construction.StartTelephone();
  // The A cells are open to telephone symbols, so the prefix ends before them.
  EXPECT_EQ(construction.length(), 3) << "the fixed prefix MMM is skipped";
  EXPECT_EQ(Telephone("Ia"), std::nullopt);
  EXPECT_EQ(construction.length(), 6);
  // The blank fills cell 7; cell 8 holds the kept R, so the length moves straight on to 8. The
  // next blank fills cell 9 and the length jumps over cells 10 to 13.
  EXPECT_EQ(Telephone(" "), std::nullopt);
  EXPECT_EQ(construction.length(), 8) << "the kept R is passed over";
  EXPECT_EQ(Telephone(" "), std::nullopt);
  EXPECT_EQ(construction.length(), 13) << "CCHK is passed over";
  construction.Finish();
  EXPECT_EQ(construction.CommitTelephone(), std::nullopt);
  EXPECT_EQ(Cells(display.telephoneDisplay), "MMMIaa R CCHK   ");
}

TEST_F(DisplayConstructionTest, TelephoneRefusals) {
  struct Case {
    const char* name;
    const char* standard;
    const char* before;
    char refused;
  };
  // In the first case only cell 4 is open before the kept R, too little for a two-cell number. In
  // the last, K is refused although cell 4 is open, because it belongs to the standard list.
  const Case cases[] = {
      {"the subscriber number over a kept cell", "MMM RCCHK       ", "", 'a'},
      {"the interface number twice", "MMM   CCHK      ", "I", 'I'},
      {"the subscriber number past cell 16", "MMMKH           ", "           ", 'a'},
      {"a symbol of the standard list", "MMM KH          ", "", 'K'},
  };
  for (const Case& c : cases) {
    display.standardDisplay = Layout(c.standard);
    Symbol(kSymbolSubscriber).length = 2;
    construction.StartTelephone();
    ASSERT_EQ(Telephone(c.before), std::nullopt) << c.name;
    const int length = construction.length();
    EXPECT_EQ(construction.AddTelephone(SymbolFor(c.refused)), refusal::kUsedOrTooLong) << c.name;
    EXPECT_EQ(construction.length(), length) << c.name;
  }
}

TEST_F(DisplayConstructionTest, TelephoneStartsAfterTheStandardCellsUpToTheFirstOpenOne) {
  struct Case {
    const char* standard;
    int start;
    bool done;
  };
  // A blank or an A in the first cell is already open, hence the start at 0. The last layout has
  // no open cell: the start lands on 16, but done stays false because starting does not set it.
  for (const Case& c : {Case{"MMMAAA R CCHK   ", 3, false}, Case{" MMMKH          ", 0, false},
                        Case{"AMMMKH          ", 0, false}, Case{"MMMKHCCRRRRRRRRR", 16, false}}) {
    display.standardDisplay = Layout(c.standard);
    construction.StartTelephone();
    EXPECT_EQ(construction.length(), c.start) << c.standard;
    EXPECT_EQ(construction.done(), c.done) << c.standard;
  }
}

TEST_F(DisplayConstructionTest, TelephoneLayoutNeedsItsMandatorySymbols) {
  display.standardDisplay = Layout("MMMKH           ");
  const DisplayLayout before = display.telephoneDisplay = Layout("MMMKHIaa        ");
  Symbol(kSymbolSubscriber).length = 1;
  Symbol(kSymbolSubscriber).mandatory = true;
  construction.StartTelephone();
  ASSERT_EQ(Telephone("I"), std::nullopt);
  construction.Finish();
  EXPECT_EQ(construction.CommitTelephone(), refusal::kMandatoryMissing);
  EXPECT_EQ(display.telephoneDisplay, before);

  // The refused commit left the finished construction intact, so the same one can be committed
  // again once the requirement is gone.
  Symbol(kSymbolSubscriber).mandatory = false;  // no variable subscriber tones
  EXPECT_EQ(construction.CommitTelephone(), std::nullopt);
  EXPECT_EQ(Cells(display.telephoneDisplay), "MMMKHI          ");
}

// Both constructions use the placed flags in the display. Starting one clears the flags of the
// symbols it can place and leaves the other's alone; the space belongs to both, so either start
// clears it.
TEST_F(DisplayConstructionTest, StartingForgetsOnlyTheConstructionsOwnSymbols) {
  for (DisplaySymbol& s : display.displaySymbols) s.placed = true;
  construction.StartStandard();
  for (int k = 1; k <= kDisplaySymbolCount; ++k)
    EXPECT_EQ(Symbol(k).placed, k >= kSymbolInterface) << k;
  for (DisplaySymbol& s : display.displaySymbols) s.placed = true;
  construction.StartTelephone();
  for (int k = 1; k <= kDisplaySymbolCount; ++k)
    EXPECT_EQ(Symbol(k).placed, k != kSymbolSpace && k < kSymbolInterface) << k;
}

}  // namespace
}  // namespace px3

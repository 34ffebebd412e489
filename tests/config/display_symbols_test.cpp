/*
 * Checks the display symbol table and the functions that keep it in step with the rest of the
 * radio's settings. The first tests cover the start-up values, then how tone flags and channel
 * presence set a symbol's length, its mandatory flag or the channel digits, and then the item
 * texts. The last test feeds random layouts through RebuildLayouts and a save, load and save
 * again, to show that a rebuilt layout survives storage unchanged. Symbols are numbered from 1, so
 * table lookups here subtract one.
 */
#include "config/display_symbols.h"

#include <gtest/gtest.h>

#include <random>

#include "image/codec.h"
#include "save_load_save.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

TEST(DisplaySymbols, StartUpValues) {
  const DisplayConfig display;
  // Split in two because a hex escape takes in every hex digit after it: written together, \x18
  // and the C would be read as one escape.
  const std::string characters =
      "\x18"
      "CHARM\x19KIa";
  const std::uint8_t lengths[] = {1, 1, 0, 1, 0, 0, 3, 1, 1, 1, 0};
  // The last symbol starts mandatory with length 0, so this table cannot be derived from the
  // lengths.
  const bool mandatory[] = {false, false, false, true, false, false, true, false, true, true, true};
  for (int k = 1; k <= kDisplaySymbolCount; ++k) {
    const DisplaySymbol& s = SymbolOf(display, k);
    // The blank put in front is symbol 1, which lines the string up with the numbering.
    EXPECT_EQ(s.character, static_cast<std::uint8_t>((" " + characters)[k - 1])) << k;
    EXPECT_EQ(s.length, lengths[k - 1]) << k;
    EXPECT_EQ(s.mandatory, mandatory[k - 1]) << k;
    EXPECT_FALSE(s.placed) << k;
  }
  EXPECT_EQ(display.standardDisplay, DisplayConfig::FilledLayout());
  EXPECT_EQ(display.telephoneDisplay, DisplayConfig::FilledLayout());
}

TEST(DisplaySymbols, SymbolLengthCountsTheTrueFlagsAmongTheFirstCount) {
  struct Case {
    std::array<bool, 5> flags;
    int count;
    std::uint8_t length;
  };
  // The count is held between 0 and 5 before flags are counted. In the second case only the first
  // three flags are looked at, and two of them are true.
  const Case cases[] = {
      {{true, true, true, true, true}, 5, 5},
      {{true, false, true, false, true}, 3, 2},  // flags past the count do not count
      {{true, true, true, true, true}, 0, 0},
      {{false, false, false, false, false}, 5, 0},
      {{true, true, true, true, true}, 9, 5},  // a count past five is five
      {{true, true, true, true, true}, -1, 0},
  };
  for (int k : {kSymbolCallCode, kSymbolRelayCode, kSymbolSubscriber}) {
    for (const Case& c : cases) {
      DisplayConfig display;
      SymbolOf(display, k).mandatory = c.length == 0;  // the opposite of what it becomes
      SetSymbolLength(display, k, c.flags, c.count);
      EXPECT_EQ(SymbolOf(display, k).length, c.length) << k << " count " << c.count;
      EXPECT_EQ(SymbolOf(display, k).mandatory, c.length != 0) << k << " count " << c.count;
    }
  }
}

TEST(DisplaySymbols, ChannelSymbolFollowsTheHighestPresentChannel) {
  struct Case {
    int highest;
    bool mandatory;
    std::uint8_t digits;
  };
  // Highest 0 means that no channel is present. The cases sit on both sides of the step from one
  // digit to two, between 9 and 10.
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 1}, Case{9, true, 1}, Case{10, true, 2},
                        Case{18, true, 2}}) {
    RadioConfig config;
    // No case expects 7, so a digit count that was not written would show.
    config.channelPlan.channelDigits = 7;
    SymbolOf(config.display, kSymbolChannel).mandatory = !c.mandatory;
    // For highest 0, 1 and 9 the digit count differs from 2, so a function that also wrote the
    // symbol's length would be caught.
    SymbolOf(config.display, kSymbolChannel).length = 2;
    SetChannelSymbol(config, c.highest);
    EXPECT_EQ(SymbolOf(config.display, kSymbolChannel).mandatory, c.mandatory) << c.highest;
    EXPECT_EQ(config.channelPlan.channelDigits, c.digits) << c.highest;
    EXPECT_EQ(SymbolOf(config.display, kSymbolChannel).length, 2) << "the construction sets it";
  }
}

// Whichever way a channel's presence changes, the channel symbol and the
// digits follow the highest channel present afterwards.
TEST(DisplaySymbols, ChannelPresenceSetsTheChannelSymbol) {
  struct Case {
    std::vector<int> before;  // channels present first
    int channel;
    bool present;
    bool mandatory;
    std::uint8_t digits;
  };
  // Removing 12 from 3 and 12 falls back to 3, so one digit; adding 2 beside 18 keeps two digits.
  // The last case removes a channel that was already absent and still ends with the digits for 9.
  const Case cases[] = {
      {{}, 3, true, true, 1},     {{3}, 12, true, true, 2},  {{3, 12}, 12, false, true, 1},
      {{3}, 3, false, false, 0},  {{18}, 2, true, true, 2},  {{9}, 10, false, true, 1},
  };
  for (const Case& c : cases) {
    RadioConfig config;
    // Clears the plan first, so that the highest channel depends only on the case.
    for (ChannelRecord& channel : config.channelPlan.channels) channel.present = false;
    for (int n : c.before)
      config.channelPlan.channels[static_cast<std::size_t>(n - 1)].present = true;
    SetChannelPresence(config, c.channel, c.present);
    const std::string what = std::to_string(c.channel) + (c.present ? " present" : " absent");
    EXPECT_EQ(config.channelPlan.channels[static_cast<std::size_t>(c.channel - 1)].present,
              c.present)
        << what;
    EXPECT_EQ(SymbolOf(config.display, kSymbolChannel).mandatory, c.mandatory) << what;
    EXPECT_EQ(config.channelPlan.channelDigits, c.digits) << what;
  }
}

TEST(DisplaySymbols, ItemTextsEndWithTheSymbolsCharacter) {
  const DisplayConfig display;
  // Starts at 2 because the space has a shorter text that does not follow this pattern.
  for (int k = 2; k <= kDisplaySymbolCount; ++k) {
    const std::string text = SymbolItemText(k);
    EXPECT_EQ(text.size(), 18u) << k;
    EXPECT_EQ(static_cast<std::uint8_t>(text.back()), SymbolOf(display, k).character) << k;
  }
  EXPECT_EQ(SymbolItemText(kSymbolSpace), "Espace  ");
}

// Whatever the layouts and lengths, even symbols cut in two or running over
// each other: once rebuilt, what a save writes is what a load and a save
// write; the lengths and placed flags are not touched.
TEST(DisplaySymbols, RebuiltLayoutsAreSavedAgainTheSame) {
  // The fixed seed gives the same layouts on each run, so the index in a failure message leads
  // back to the same input.
  std::mt19937 random(55);
  testing::ScratchDir dir;
  for (int i = 0; i < 300; ++i) {
    RadioConfig config;
    for (DisplaySymbol& symbol : config.display.displaySymbols) {
      symbol.length = static_cast<std::uint8_t>(random() % 6);
      symbol.placed = random() % 2 == 0;
    }
    // Undoes the random length the loop above gave this symbol; 3 is its start-up value.
    SymbolOf(config.display, kSymbolIndications).length = 3;
    // The codes' lengths are saved through the abbreviated numbers, which
    // every edit keeps equal to them.
    for (AbbreviatedNumber& number : config.selcall.abbreviatedNumbers) {
      // Has to come after the lengths are drawn, or the numbers would hold the start-up lengths
      // instead.
      number.callVariableCount = SymbolOf(config.display, kSymbolCallCode).length;
      number.relayVariableCount = SymbolOf(config.display, kSymbolRelayCode).length;
    }
    for (std::uint8_t& cell : config.display.standardDisplay)
      cell = static_cast<std::uint8_t>(1 + random() % kDisplaySymbolCount);
    for (std::uint8_t& cell : config.display.telephoneDisplay)
      cell = static_cast<std::uint8_t>(1 + random() % kDisplaySymbolCount);
    // A copy, because RebuildLayouts works on the display in place and the loop below needs the
    // values from before.
    const auto symbols = config.display.displaySymbols;
    RebuildLayouts(config.display);
    for (std::size_t k = 0; k < symbols.size(); ++k) {
      EXPECT_EQ(config.display.displaySymbols[k].length, symbols[k].length);
      EXPECT_EQ(config.display.displaySymbols[k].placed, symbols[k].placed);
    }
    const auto [first, second] = testing::SaveLoadSave(config, EepromImage{}, dir);
    // Stops at the first mismatch, as one differing layout is enough to look into.
    ASSERT_EQ(first, second) << "layouts " << i;
  }
}

}  // namespace
}  // namespace px3

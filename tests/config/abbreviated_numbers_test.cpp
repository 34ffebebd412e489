/*
 * Checks how typed digits are spread over the five positions of a tone sequence, and how an
 * abbreviated number is shown as a line of text. The line and the defined state are tested on the
 * same rows, because a number counts as defined exactly when its line shows something.
 */
#include "config/abbreviated_numbers.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"

namespace px3 {
namespace {

TEST(AbbreviatedNumbers, DigitsGoToTheVariablePositionsOnly) {
  struct Case {
    const char* typed;
    ToneFlags variable;
    const char* digits;
  };
  // Digits are used up from left to right, one for each variable position, and F fills the rest:
  // "57" with positions 2 and 4 variable gives "F5F7F". Typed digits beyond the variable positions
  // are dropped.
  const Case cases[] = {
      {"57", {false, true, false, true, false}, "F5F7F"},
      {"12345", {true, true, true, true, true}, "12345"},
      {"9", {true, false, true, false, false}, "9FFFF"},  // a position left without a digit
      {"123", {false, false, false, false, true}, "FFFF1"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceDigits(c.typed, c.variable), c.digits) << c.typed;
}

TEST(AbbreviatedNumbers, LineAndDefinedFollowWhatIsShown) {
  struct Case {
    std::uint8_t channel;
    const char* relay;
    const char* call;
    std::uint8_t relayCount, callCount;
    const char* line;
    bool defined;
  };
  // Channel 255 shows as blank, and fillers are skipped, so "F5F7F" reads 57. With both variable
  // counts at 0 the same digits are hidden, and the number is then undefined.
  const Case cases[] = {
      {5, "FFFFF", "FFFFF", 2, 3, "Numéro 4 : canal:  5  relais:       appel:       ", true},
      {255, "F5F7F", "FFFFF", 2, 3, "Numéro 4 : canal:     relais: 57    appel:       ", true},
      {255, "FFFFF", "A1BFF", 2, 3, "Numéro 4 : canal:     relais:       appel: A1B ", true},
      {255, "F5F7F", "A1BFF", 0, 0, "Numéro 4 : canal:     relais:       appel:       ", false},
      {255, "FFFFF", "FFFFF", 2, 3, "Numéro 4 : canal:     relais:       appel:       ", false},
      {12, "12345", "ABCDE", 5, 5, "Numéro 4 : canal: 12  relais: 12345 appel: ABCDE ", true},
      // A channel of three digits runs on; the relay part still starts at column 23.
      {200, "FFFFF", "FFFFF", 0, 0, "Numéro 4 : canal: 200 relais:       appel:       ", true},
  };
  for (const Case& c : cases) {
    AbbreviatedNumber number;
    number.channel = c.channel;
    number.relayDigits = c.relay;
    number.callDigits = c.call;
    number.relayVariableCount = c.relayCount;
    number.callVariableCount = c.callCount;
    EXPECT_EQ(AbbreviatedNumberLine(4, number), Utf8ToCp437(c.line)) << c.line;
    EXPECT_EQ(DefinedAsShown(number), c.defined) << c.line;
  }
}

}  // namespace
}  // namespace px3

/*
 * Places typed digits in the positions of a tone sequence and lays out the fixed-column line that
 * shows a number. The line and the test for a defined number both rest on RelayShown and
 * CallShown, so the two agree on which digits count.
 */
#include "config/abbreviated_numbers.h"

#include "platform/text/cp437.h"

namespace px3 {
namespace {

constexpr std::string_view kNoDigits = "FFFFF";
constexpr std::size_t kRelayColumn = 23;
// The relay part takes at most 8 + 5 + 1 = 14 characters from column 23, so it ends just before
// this column.
constexpr std::size_t kCallColumn = 37;
constexpr std::string_view kNumberLabel = "Numéro "_cp;

bool RelayShown(const AbbreviatedNumber& number) {
  return number.relayVariableCount != 0 && number.relayDigits != kNoDigits;
}
bool CallShown(const AbbreviatedNumber& number) {
  return number.callVariableCount != 0 && number.callDigits != kNoDigits;
}

// Writes text into line from column `column` (from 1), over what is there,
// as text written after moving the cursor would.
void WriteAt(std::string& line, std::size_t column, std::string_view text) {
  const std::size_t at = column - 1;
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

}  // namespace

// With positions 2 and 4 variable, "12" gives "F1F2F"; digits beyond the variable positions are
// dropped.
std::string PlaceDigits(std::string_view typed, const ToneFlags& variable) {
  std::string digits;
  std::size_t next = 0;
  for (const bool isVariable : variable)
    digits += isVariable && next < typed.size() ? typed[next++] : kNoTone;
  return digits;
}

std::string DigitsShown(std::string_view digits) {
  std::string shown;
  for (const char c : digits)
    if (c != kNoTone) shown += c;
  return shown;
}

bool DefinedAsShown(const AbbreviatedNumber& number) {
  return number.channel != kNoChannel || RelayShown(number) || CallShown(number);
}

std::string AbbreviatedNumberLine(int n, const AbbreviatedNumber& number) {
  std::string line(kNumberLabel);
  line += std::to_string(n) + " : ";
  if (number.channel == kNoChannel) {
    line += "canal:    ";
  } else {
    // A channel of one digit is padded on the left, so 7 and 12 take the same width.
    std::string channel = std::to_string(number.channel);
    if (channel.size() < 2) channel.insert(0, 1, ' ');
    line += "canal: " + channel + " ";
  }
  WriteAt(line, kRelayColumn,
          RelayShown(number) ? "relais: " + DigitsShown(number.relayDigits) + " "
                             : std::string("relais:       "));
  WriteAt(line, kCallColumn,
          CallShown(number) ? "appel: " + DigitsShown(number.callDigits) + " "
                            : std::string("appel:       "));
  return line;
}

// The variable counts and the defined flag are not touched; the filler alone makes RelayShown and
// CallShown answer false.
void ClearAbbreviatedNumber(AbbreviatedNumber& number) {
  number.channel = kNoChannel;
  number.relayDigits = kNoDigits;
  number.callDigits = kNoDigits;
  number.relayDigitCount = 0;
  number.callDigitCount = 0;
}

}  // namespace px3

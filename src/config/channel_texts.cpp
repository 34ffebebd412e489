/*
 * Builds the text lines of one channel record in the order they are shown. Each helper settles how
 * a missing value looks: a frequency leaves its label alone, a tone switched off has a sentence of
 * its own, and an unknown power gives blanks.
 */
#include "config/channel_texts.h"

#include <string_view>

#include "config/yes_no_text.h"
#include "platform/text/cp437.h"
#include "config/frequency.h"

namespace px3 {
namespace {

std::string FrequencyLine(std::string_view label, std::uint16_t hundredKHz,
                          std::uint16_t remainder) {
  std::string line(label);
  if (hundredKHz != kNoFrequency) line += FrequencyText(hundredKHz, remainder);
  return line;
}

// There are three outcomes: the absent text when the tone is off, the label with its number, or
// the bare label when the tone is on but has no number yet.
std::string ToneLine(std::string_view absent, std::string_view label, bool on,
                     std::uint8_t number) {
  if (!on) return std::string(absent);
  std::string line(label);
  if (number != kNoToneNumber) line += std::to_string(number);
  return line;
}

// Every text is five characters wide, so a shorter one covers a longer one written before it.
std::string_view PowerText(std::uint8_t power) {
  switch (power) {
    case 1: return "2,5 W";
    case 2: return "5 W  ";
    case 3: return "10 W ";
    case 4: return "25 W ";
    default: return "     ";
  }
}

}  // namespace

std::vector<std::string> ChannelLines(const ChannelRecord& c, int n) {
  return {
      std::string("               canal n°"_cp) + std::to_string(n),
      FrequencyLine("Fréquence d'émission en Mhz   : "_cp, c.txHundredKHz, c.txRemainder),
      FrequencyLine("Fréquence de réception en Mhz : "_cp, c.rxHundredKHz, c.rxRemainder),
      ToneLine("Absence du CTCSS en émission."_cp, "CTCSS en émission             : "_cp,
               c.txToneOn, c.txToneNumber),
      ToneLine("Absence du CTCSS en réception."_cp, "CTCSS en réception            : "_cp,
               c.rxToneOn, c.rxToneNumber),
      std::string("Puissance d'émission          : "_cp) + std::string(PowerText(c.power)),
      std::string("Numérotation ouverte          : "_cp) + (c.openNumberingDtmf ? "DTMF" : "CCIR"),
      std::string("Présence du SHIFT QUARTZ      : "_cp) + YesNoText(c.shiftQuartz),
      std::string("Présence du SCANNING          : "_cp) + YesNoText(c.scanning),
  };
}

}  // namespace px3

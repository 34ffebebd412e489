/*
 * Lays out an EEPROM image as one string ready for the printer. PrintoutText joins the header to
 * the body; PrintImageTables hands one Printout to a helper per table, and the helpers append
 * whole lines to it in the order of the paper. The hexadecimal tables build their rows from a
 * label and bytes of the image, and their rules from GridRule, so that bars and joints fall in the
 * same columns. The two display rows come from the DisplayConfig instead.
 */
#include "config/printout_text.h"

#include <array>
#include <string>

#include "image/image_map.h"
#include "platform/text/cp437.h"
#include "config/display_symbols.h"
#include "config/texts.h"

namespace px3 {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0C';
// The 11 characters of a Label and one blank: rules are indented by this much so that they start
// above the first bar of the rows. A label of another length needs another indent.
constexpr int kBoxIndent = 12;
// The length of the heading "CODE D'ACCES A LA PERSO ", which stands before the first bar of the
// access code row.
constexpr int kAccessCodeIndent = 24;
// A first word of two 0xFF bytes means that the channel has no such frequency; the 10 Hz word is
// then ignored.
constexpr std::uint16_t kNoFrequencyWord = 0xFFFF;

// The ends of a rule and the joint between two cells; which set is used depends on whether the
// rule lies above, between or below the rows.
struct BoxChars {
  std::string_view left, middle, right;
};
constexpr BoxChars kTop{"┌"_cp, "┬"_cp, "┐"_cp};
constexpr BoxChars kBetween{"├"_cp, "┼"_cp, "┤"_cp};
constexpr BoxChars kBottom{"└"_cp, "┴"_cp, "┘"_cp};
constexpr std::string_view kCellRule = "──"_cp;
constexpr std::string_view kBar = "│"_cp;

// Gathers the text of the printout. Line and FormFeed both add the CR LF, so the helpers pass
// their text without a line end.
class Printout {
 public:
  void Line(std::string_view text = {}) {
    text_ += text;
    text_ += kLineEnd;
  }
  void FormFeed() {
    text_ += kFormFeed;
    text_ += kLineEnd;
  }
  // Moves the text out, so it must be the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// An image index as four hexadecimal digits.
std::string IndexText(std::size_t index) {
  // The high byte is either "00" or "01": index 0x122 gives "0122". Indices must stay below 0x200,
  // as a higher one would print as 01xx.
  return (index < 0x100 ? "00" : "01") + ByteToHex(static_cast<std::uint8_t>(index & 0xFF));
}

// "0022 à 002A": 11 characters.
std::string Label(std::size_t first, std::size_t last) {
  // The "à" is a single byte in code page 437, which makes the label 4 + 3 + 4 characters long;
  // SequenceTables counts on that length.
  return IndexText(first) + std::string(" à "_cp) + IndexText(last);
}

// A rule across `cells` cells of a grid: left, the cells joined by middle,
// right.
std::string GridRule(int cells, const BoxChars& box) {
  // A cell takes two characters of rule and a joint, as wide as two hexadecimal digits and a bar.
  // Nine cells give 1 + 9 x 3 = 28 characters.
  std::string rule(box.left);
  for (int i = 0; i < cells; ++i) {
    rule += kCellRule;
    rule += i + 1 < cells ? box.middle : box.right;
  }
  return rule;
}

// Label, blank, then each byte's two digits closed by a bar.
std::string GridRow(const EepromImage& image, std::size_t first, int cells) {
  // The label shows the last byte itself, not the one after it: 9 cells from 0x22 end at 0x2A.
  const std::size_t last = first + static_cast<std::size_t>(cells) - 1;
  std::string row = Label(first, last) + " " + std::string(kBar);
  for (std::size_t i = first; i <= last; ++i) row += ByteToHex(image[i]) + std::string(kBar);
  return row;
}

// `rows` rows of `cells` bytes from `first`, rows separated by rules.
void Grid(Printout& out, const EepromImage& image, std::size_t first, int rows, int cells) {
  const std::string indent = Spaces(kBoxIndent);
  out.Line(indent + GridRule(cells, kTop));
  for (int r = 0; r < rows; ++r) {
    // The rows follow each other in the image without a gap, so row r starts r x cells bytes after
    // first.
    out.Line(GridRow(image, first + static_cast<std::size_t>(r * cells), cells));
    out.Line(indent + GridRule(cells, r + 1 < rows ? kBetween : kBottom));
  }
}

// A row of separate boxes for the bytes first..last.
void SeparateBoxes(Printout& out, const EepromImage& image, std::size_t first, std::size_t last) {
  // bottom copies top while top holds only the indent. From then on the three strings grow by five
  // characters per byte, which keeps the boxes in line.
  std::string top = Spaces(kBoxIndent), row = Label(first, last) + " ", bottom = top;
  for (std::size_t i = first; i <= last; ++i) {
    top += GridRule(1, kTop) + " ";
    row += std::string(kBar) + ByteToHex(image[i]) + std::string(kBar) + " ";
    bottom += GridRule(1, kBottom) + " ";
  }
  out.Line(top);
  out.Line(row);
  out.Line(bottom);
}

// The two arrows would drive a printer's control codes: they print as ASCII.
char PrintedCellCharacter(const DisplayConfig& display, std::uint8_t symbol) {
  if (symbol == kSymbolCallInProgress) return '|';
  if (symbol == kSymbolFieldStrength) return '^';
  return CellCharacter(display, symbol);
}

// The heading fills the 12 characters of the box indent. A symbol is followed by a blank to be as
// wide as a byte of two digits, so GridRule fits here too.
std::string DisplayRow(const DisplayConfig& display, const DisplayLayout& layout) {
  std::string row = "AFFICHAGE   " + std::string(kBar);
  for (std::uint8_t symbol : layout) {
    row += PrintedCellCharacter(display, symbol);
    row += " " + std::string(kBar);
  }
  return row;
}

// A stored byte printed as a character; control codes would drive the
// printer, so they print as a blank.
char PrintableCharacter(std::uint8_t byte) {
  // Bytes from 0x80 up pass unchanged, since code page 437 has characters for them.
  return byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte);
}

void DisplayTables(Printout& out, const DisplayConfig& display) {
  const std::string indent = Spaces(kBoxIndent);
  out.Line(indent + GridRule(kDisplayCells, kTop));
  out.Line(DisplayRow(display, display.standardDisplay));
  out.Line(indent + GridRule(kDisplayCells, kBottom));
  out.Line();
  out.Line(indent + GridRule(kDisplayCells, kTop));
  out.Line(DisplayRow(display, display.telephoneDisplay));
  // The heading of the telephone table stands on its bottom rule, because "AFFICHAGE" already
  // takes the 12 characters before the row.
  out.Line("MODE TEL.   " + GridRule(kDisplayCells, kBottom));
  out.Line();
}

// Eight regular records of 9 bytes in a grid, then four special records:
// their first 8 bytes in the grid, the 9th in a single box to the right.
void SequenceTables(Printout& out, const EepromImage& image) {
  constexpr int kRecord = static_cast<int>(kSequenceRecordSize);
  constexpr int kRegularRows = kRegularSequenceCount, kSpecialRows = kSpecialSequenceCount;
  const std::string indent = Spaces(kBoxIndent);
  // The gap between the eighth column and the single box. On the rule that closes the ninth
  // column, the same five characters are two of rule, a corner and two blanks.
  const std::string boxGap = Spaces(5);
  out.Line(indent + GridRule(kRecord, kTop));
  for (int r = 0; r < kRegularRows; ++r) {
    out.Line(GridRow(image, SequenceRecordIndex(r + 1), kRecord));
    // No rule after the last regular row: the one that passes from nine columns to eight takes its
    // place.
    if (r + 1 < kRegularRows) out.Line(indent + GridRule(kRecord, kBetween));
  }
  // Closes the ninth column and opens the single box.
  out.Line(indent + GridRule(kRecord - 1, {kBetween.left, kBetween.middle, kBetween.middle}) +
           std::string(kCellRule) + std::string(kBottom.right) + "  " + GridRule(1, kTop) + " ");
  for (int r = 0; r < kSpecialRows; ++r) {
    const std::size_t first = SequenceRecordIndex(kRegularSequenceCount + r + 1);
    std::string row = GridRow(image, first, kRecord - 1);
    // GridRow labelled only the eight bytes in the grid. The new label takes in the ninth byte and
    // has the same 11 characters, so the row does not shift.
    row.replace(0, 11, Label(first, first + kRecord - 1));
    out.Line(row + boxGap + std::string(kBar) + ByteToHex(image[first + kRecord - 1]) +
             std::string(kBar) + " ");
    const bool last = r + 1 == kSpecialRows;
    out.Line(indent + GridRule(kRecord - 1, last ? kBottom : kBetween) + boxGap +
             GridRule(1, last ? kBottom : kBetween) + " ");
  }
}

void AccessCode(Printout& out, const EepromImage& image) {
  const std::string indent = Spaces(kAccessCodeIndent);
  out.Line(indent + GridRule(static_cast<int>(kAccessCodeLength), kTop));
  std::string row = "CODE D'ACCES A LA PERSO " + std::string(kBar);
  for (std::size_t i = 0; i < kAccessCodeLength; ++i) {
    // The stored bytes need not be digits, hence the filter before they reach the printer.
    row += PrintableCharacter(image[kAccessCodeIndex + i]);
    row += " " + std::string(kBar);
  }
  out.Line(row);
  out.Line(indent + GridRule(static_cast<int>(kAccessCodeLength), kBottom));
}

// At least `width` digits, with leading zeros.
std::string ZeroPadded(unsigned value, std::size_t width) {
  // 625 in four digits gives "0625"; a number that is already longer is not cut.
  std::string digits = std::to_string(value);
  return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

// High byte first: 0x06 followed by 0x1D is 0x061D = 1565.
std::uint16_t WordAt(const EepromImage& image, std::size_t index) {
  return static_cast<std::uint16_t>(image[index] << 8 | image[index + 1]);
}

// 156,50625: the 100 kHz word split at the MHz, then the 10 Hz word in four
// digits. The receive column aligns the MHz in three characters and keeps
// its width when the channel has no receive frequency.
std::string FrequencyText(const EepromImage& image, std::size_t group, bool aligned) {
  const std::uint16_t hundredKHz = WordAt(image, group);
  const std::uint16_t tenHz = WordAt(image, group + 2);
  // The nine blanks stand for "156,50625", the other four for the gap that follows it. The
  // transmit column is last on the line and needs no filling.
  if (hundredKHz == kNoFrequencyWord) return aligned ? Spaces(9) + "    " : "";
  const std::string mhz = std::to_string(hundredKHz / 10);
  // Words 1565 and 625 give "156", ",", "5" and "0625". Without the leading zero the value would
  // read 156,5625.
  return (aligned ? RightAligned(mhz, 3) : mhz) + "," + std::to_string(hundredKHz % 10) +
         ZeroPadded(tenHz, 4) + "    ";
}

void FrequencyTable(Printout& out, const EepromImage& image) {
  out.Line("             RX en Mhz           TX en Mhz");
  for (int n = 1; n <= kChannelCount; ++n) {
    out.Line("Canal " + RightAligned(std::to_string(n), 2) + "    " +
             FrequencyText(image, ChannelRxFrequencyIndex(n), true) +
             FrequencyText(image, ChannelTxFrequencyIndex(n), false));
  }
  out.Line("             " + std::string("──────────────────"_cp));
}

}  // namespace

// The texts are four characters wide, which the header's box relies on. The view returned points
// to a literal and so outlives the local array.
std::string_view RadioTypeText(std::uint8_t typeByte) {
  constexpr std::array<std::string_view, 4> kTexts = {"  40", "  80", " 160", " 450"};
  return typeByte < kTexts.size() ? kTexts[typeByte] : " XXX";
}

// The inside of the box takes 14 + 4 + 7 characters on the type line and 14 + 6 + 5 on the serial
// line. The serial number is neither padded nor cut, so a length other than six moves the right
// side.
std::string PrintoutHeader(std::string_view fileName, std::uint8_t typeByte,
                           std::string_view serialNumber) {
  Printout out;
  out.Line("                 fichier :  " + std::string(fileName));
  out.Line("               ╔═════════════════════════╗"_cp);
  out.Line(std::string("               ║    poste : PX"_cp) + std::string(RadioTypeText(typeByte)) +
           std::string("-3     ║"_cp));
  if (!serialNumber.empty())
    out.Line(std::string("               ║    série n°: "_cp) + std::string(serialNumber) +
             std::string("     ║"_cp));
  out.Line("               ╚═════════════════════════╝"_cp);
  out.Line();
  return out.Take();
}

// Three pages, each closed by a form feed. The train tables are split between the first two, and
// the frequencies have the third to themselves.
std::string PrintImageTables(const EepromImage& image, const DisplayConfig& display) {
  Printout out;
  out.Line();
  DisplayTables(out, display);
  SeparateBoxes(out, image, kFeatureByte1C, kFeatureByte21);
  out.Line();
  SequenceTables(out, image);
  out.Line();
  SeparateBoxes(out, image, kInterSequenceIndex, kCallBackTempoIndex);
  out.Line();
  Grid(out, image, TrainIndex(1), kFirstTrainsCount, kTrainEntries);
  out.FormFeed();
  out.Line();
  SeparateBoxes(out, image, kPreferredChannelIndex, kAntiBabbleTempoIndex);
  out.Line();
  // Goes on with the train after the last one of the first page, for the count that remains, so
  // that no train is printed twice or left out.
  Grid(out, image, TrainIndex(kFirstTrainsCount + 1), kTrainCount - kFirstTrainsCount,
       kTrainEntries);
  out.Line();
  SeparateBoxes(out, image, kStateToInterfaceTempoIndex, kRelayCheckDelayIndex);
  out.Line();
  Grid(out, image, kAbbreviatedNumbersIndex, kAbbreviatedNumberCount,
       static_cast<int>(kAbbreviatedNumberBytes));
  out.Line();
  SeparateBoxes(out, image, kScanningFlagsIndex, kRadioTypeIndex);
  out.Line();
  // One column per channel and one row per kind of channel byte, which works because the rows lie
  // one after the other in the image from the flags of channel 1.
  Grid(out, image, ChannelFlagsIndex(1), kChannelByteRows, kChannelCount);
  out.Line();
  AccessCode(out, image);
  out.FormFeed();
  out.Line();
  FrequencyTable(out, image);
  out.FormFeed();
  return out.Take();
}

std::string PrintoutText(const EepromImage& image, const DisplayConfig& display,
                         std::string_view fileName, std::string_view serialNumber) {
  // The type in the header is the byte of the image, the same one the tables print.
  return PrintoutHeader(fileName, image[kRadioTypeIndex], serialNumber) +
         PrintImageTables(image, display);
}

}  // namespace px3

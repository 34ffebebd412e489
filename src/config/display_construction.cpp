/*
 * Builds a display layout in a working row of cells and copies it into the configuration only on
 * commit. A start call empties or seeds the row, the add calls write symbols at length_ and move
 * it on, and filling the last cell ends the construction. A refusal comes before anything is
 * written, so another symbol can be tried. The placed flags live in the shared DisplayConfig and
 * change from the start call on, committed or not.
 */
#include "config/display_construction.h"

#include "platform/text/cp437.h"
#include "config/display_symbols.h"

namespace px3 {

namespace refusal {
const DisplayRefusal kUsedOrTooLong = {"symbole déjà utilisé ou"_cp, "symbole trop long"_cp};
const DisplayRefusal kChannelUsed = {" symbole"_cp, " déja utilisé"_cp};
const DisplayRefusal kChannelTooLong = {" symbole"_cp, " trop long"_cp};
const DisplayRefusal kMandatoryMissing = {"symbole obligatoire"_cp, "non présent"_cp};
const DisplayRefusal kNoTelephoneMode = {"pas de mode téléphone"_cp, "pas d'affichage"_cp};
}  // namespace refusal

namespace {

// Cells the telephone layout may write over: spaces, and the call code that
// the telephone display does not show.
bool IsOpenCell(std::uint8_t symbol) {
  return symbol == kSymbolSpace || symbol == kSymbolCallCode;
}

}  // namespace

void DisplayConstruction::StartStandard() {
  cells_ = DisplayConfig::FilledLayout();
  length_ = 0;
  done_ = false;
  for (int k = kSymbolSpace; k <= kSymbolHorn; ++k) SymbolOf(display_, k).placed = false;
}

void DisplayConstruction::StartTelephone() {
  length_ = 0;
  done_ = false;
  for (int k : {kSymbolInterface, kSymbolSubscriber, kSymbolSpace})
    SymbolOf(display_, k).placed = false;
  // The copy comes before the skip, which reads these cells to find the first open one: with cells
  // 1 to 4 kept and cell 5 a space, length_ becomes 4.
  cells_ = display_.standardDisplay;
  SkipKeptCells();
}

bool DisplayConstruction::IsPlaced(int k) const { return SymbolOf(display_, k).placed; }

// Does not check the room itself; both add methods first make sure that length_ + count stays
// within kDisplayCells.
void DisplayConstruction::Append(std::uint8_t k, int count) {
  for (int i = 0; i < count; ++i) cells_[static_cast<std::size_t>(length_ + i)] = k;
  length_ += count;
}

void DisplayConstruction::SkipKeptCells() {
  while (length_ < kDisplayCells && !IsOpenCell(cells_[static_cast<std::size_t>(length_)]))
    ++length_;
}

std::optional<DisplayRefusal> DisplayConstruction::AddStandard(int k) {
  if (k < kSymbolSpace || k > kSymbolHorn) return refusal::kUsedOrTooLong;
  DisplaySymbol& symbol = SymbolOf(display_, k);
  if (k == kSymbolSpace) {
    if (length_ + 1 > kDisplayCells) return refusal::kUsedOrTooLong;
    Append(kSymbolSpace, 1);
  } else {
    const bool channel = k == kSymbolChannel;
    // Tested before the room, so that a second channel symbol is reported as used even when it
    // would not fit either.
    if (channel && symbol.placed) return refusal::kChannelUsed;
    if (length_ + symbol.length > kDisplayCells)
      return channel ? refusal::kChannelTooLong : refusal::kUsedOrTooLong;
    if (symbol.placed) return refusal::kUsedOrTooLong;
    symbol.placed = true;
    Append(static_cast<std::uint8_t>(k), symbol.length);
  }
  if (length_ == kDisplayCells) done_ = true;
  return std::nullopt;
}

std::optional<DisplayRefusal> DisplayConstruction::AddTelephone(int k) {
  if (k == kSymbolSpace) {
    if (length_ + 1 > kDisplayCells) return refusal::kUsedOrTooLong;
    Append(kSymbolSpace, 1);
  } else if (k == kSymbolInterface || k == kSymbolSubscriber) {
    DisplaySymbol& symbol = SymbolOf(display_, k);
    // SkipKeptCells has left the cell at length_ open, so only the cells after it need the test:
    // with length_ 4 and a length of 3, end is 7 and indexes 5 and 6 are examined.
    const int end = length_ + symbol.length;
    if (end > kDisplayCells || symbol.placed) return refusal::kUsedOrTooLong;
    // The symbol may cover only cells that the telephone layout leaves open.
    for (int cell = length_ + 2; cell <= end; ++cell)
      if (!IsOpenCell(cells_[static_cast<std::size_t>(cell - 1)])) return refusal::kUsedOrTooLong;
    symbol.placed = true;
    Append(static_cast<std::uint8_t>(k), symbol.length);
  } else {
    return refusal::kUsedOrTooLong;
  }
  SkipKeptCells();
  // Tested after the skip, because kept cells that run to the end of the row leave nothing to fill
  // either.
  if (length_ == kDisplayCells) done_ = true;
  return std::nullopt;
}

bool DisplayConstruction::MandatoryPlaced(int first, int last) const {
  for (int k = first; k <= last; ++k) {
    const DisplaySymbol& symbol = SymbolOf(display_, k);
    if (symbol.mandatory && !symbol.placed) return false;
  }
  return true;
}

std::optional<DisplayRefusal> DisplayConstruction::Commit(DisplayLayout& layout, int firstMandatory,
                                                          int lastMandatory) {
  if (!MandatoryPlaced(firstMandatory, lastMandatory)) return refusal::kMandatoryMissing;
  // In a telephone construction ended early, this also blanks the standard cells still standing
  // past length_.
  for (int i = length_; i < kDisplayCells; ++i) cells_[static_cast<std::size_t>(i)] = kSymbolSpace;
  layout = cells_;
  return std::nullopt;
}

std::optional<DisplayRefusal> DisplayConstruction::CommitStandard() {
  return Commit(display_.standardDisplay, kSymbolSpace, kSymbolHorn);
}

std::optional<DisplayRefusal> DisplayConstruction::CommitTelephone() {
  return Commit(display_.telephoneDisplay, kSymbolInterface, kSymbolSubscriber);
}

}  // namespace px3

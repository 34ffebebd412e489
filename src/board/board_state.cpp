/*
 * Derives the board's figures from a lot's raw counts, giving nothing or 0 where a division would
 * have no meaning.
 */
#include "board/board_state.h"

#include <cmath>

namespace px3::board {

std::optional<double> LotView::FirstPassYield() const {
  if (tried <= 0) return std::nullopt;
  return static_cast<double>(firstPass) / tried;
}

int LotView::PercentDone() const {
  if (sets <= 0) return 0;
  // 100 only once every set is done.
  return programmed >= sets ? 100 : programmed * 100 / sets;
}

std::optional<Seconds> ExpectedEnd(const LotView& lot, Seconds now) {
  if (lot.programmed <= 0 || lot.programmed >= lot.sets || lot.first <= 0 || now <= lot.first)
    return std::nullopt;
  // The mean pace so far, pauses included: 10 of 40 sets in 600 seconds is 60 a set, so the end is
  // 1800 seconds from now.
  const double perSet = static_cast<double>(now - lot.first) / lot.programmed;
  return now + static_cast<Seconds>(std::llround(perSet * (lot.sets - lot.programmed)));
}

const LotView* BoardState::FindLot(const std::string& id) const {
  for (const LotView& lot : lots)
    if (lot.id == id) return &lot;
  return nullptr;
}

}  // namespace px3::board

#pragma once
// The two short option lists of the sequence screens: the kind of a
// sequence and the inter-sequence that follows it in a train. F1 shows the
// list's help topic.
#include <array>
#include <cstdint>
#include <string>

#include "tui/console.h"

namespace px3 {

// The list of sequence kinds at column x, row y (its item area), in
// menuColours. Kind codes: 1 to 7 for "Identité" to "Transfert", 9 to 12 for
// "Spéciale n°1" to "Spéciale n°4" (8, the fleet, cannot be chosen here).
// True with kind set when a kind was chosen; "Plus de séquence" gives false
// and leaves kind. Esc keeps the starting choice: the caller's kind, or none
// when startEmpty.
bool ChooseSequenceKind(Console& console, int x, int y, bool startEmpty, std::uint8_t& kind);

// The list of inter-sequences "n°1" to "n°5" and "Pas d'inter." (0). inter is
// always written: the choice, or after Esc the starting one (the caller's
// inter, or 0 when startEmpty). True when it is not 0.
bool ChooseInterSequence(Console& console, int x, int y, bool startEmpty, std::uint8_t& inter);

// The six item texts of the inter-sequence list; the trains write their
// durations into the first five before each edit.
using InterSequenceItems = std::array<std::string, 6>;
// "n°1" .. "n°5", "Pas d'inter.".
InterSequenceItems PlainInterSequenceItems();
// The same list showing `items`.
bool ChooseInterSequence(Console& console, int x, int y, bool startEmpty, std::uint8_t& inter,
                         const InterSequenceItems& items);

}  // namespace px3

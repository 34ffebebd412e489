#pragma once
// How a sequence is written into the current window: its name, standard,
// tones and durations (regular sequences colour each tone by its flag), and
// the name line of the train displays.
#include "image/radio_config.h"
#include "tui/console.h"

namespace px3 {

// A special sequence: name, standard, tones, then the durations line; a
// line break after it when `newLineAfter`.
void ShowSequence(Console& console, const ToneSequence& sequence, bool newLineAfter);
// A regular sequence: the same, each tone in the variable or fixed tone
// colours.
void ShowSequence(Console& console, const VariableToneSequence& sequence, bool newLineAfter);
// Sequence `number` (1..12) as the one above that fits it; nothing for a
// number that names no sequence.
void ShowSequenceNumber(Console& console, const ToneSequences& all, int number,
                        bool newLineAfter);

// "   " + name + "   +   ", a line break, and the new line cleared.
void ShowName(Console& console, const ToneSequence& sequence);

}  // namespace px3

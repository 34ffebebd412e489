#pragma once
// How a sequence is written into the current window: its tone line and its
// durations line (regular sequences colour each tone by its flag), and the
// name line of the train displays.
#include "image/radio_config.h"
#include "config/sequence_texts.h"
#include "tui/console.h"

namespace px3 {

// The tone line, a line break, then the durations line; a line break after
// it when `newLineAfter`. Variable and fixed tones in their colours.
void ShowSequence(Console& console, const SequenceText& text, bool newLineAfter);
// A special or regular sequence as the one above shows its text.
void ShowSequence(Console& console, const ToneSequence& sequence, bool newLineAfter);
void ShowSequence(Console& console, const VariableToneSequence& sequence, bool newLineAfter);
// Sequence `number` (1..12); nothing for a number that names no sequence.
void ShowSequenceNumber(Console& console, const ToneSequences& all, int number,
                        bool newLineAfter);

}  // namespace px3

#pragma once
// What a sequence's panels show of it, as text (code page 437): the tone
// line (name, standard, tones) and the durations line, in the pieces the
// screens colour; the command line takes the lines whole.
#include <optional>
#include <string>
#include <vector>

#include "image/radio_config.h"

namespace px3 {

struct SequenceText {
  std::string header;              // the name, then the standard
  std::vector<std::string> tones;  // five columns per tone in use
  // Regular sequences: for each tone in use, whether it is variable (for the
  // identity: shown at power-on); empty for special sequences.
  std::vector<bool> variable;
  std::string blanks;     // five columns per tone position not in use
  std::string durations;  // the label, then each tone's duration in ms

  // The tone line and the durations line.
  std::vector<std::string> Lines() const;
};

SequenceText TextOf(const ToneSequence& sequence);
SequenceText TextOf(const VariableToneSequence& sequence);
// Sequence `number` (1..12); nothing for a number that names no sequence.
std::optional<SequenceText> SequenceTextOf(const ToneSequences& all, int number);

// Regular sequence `number`'s flags: "tons variables : 1 3", or for the
// identity "tons affichés à la mise sous tension : aucun".
std::string VariableTonesLine(int number, const VariableToneSequence& sequence);

}  // namespace px3

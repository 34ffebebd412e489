#pragma once
// What the panels of the trains, inter-sequences, tempos and call-back
// sequences show, as text (code page 437).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/radio_config.h"
#include "config/sequence_texts.h"
#include "config/train_titles.h"

namespace px3 {

// The entries a display shows: up to the last used one, so that a loaded
// train whose used entries are not all first shows its empty entries too.
int ShownEntries(const SequenceTrain& train);

// One line per entry shown: the sequence's name between "   " and "   +   ",
// then from column 22 the inter-sequence that follows it.
std::vector<std::string> TrainEntryLines(const ToneSequences& sequences,
                                         const TrainSettings& trains, const SequenceTrain& train);

std::vector<std::string> InterSequenceLines(const TrainSettings& trains);
std::vector<std::string> TempoLines(const TrainSettings& trains);

// One of the two call-back sequences: its label, then the sequence's two
// lines, or in their place what the entry holds when it names no sequence.
struct CallBackText {
  std::string label;
  std::optional<SequenceText> sequence;
  std::string missing;  // "aucune séquence" or "séquence inconnue"
};

// "Séquence à l'émission :" and "Séquence à la réception :".
std::array<CallBackText, 2> CallBackTexts(const RadioConfig& config);
// The panel's six lines: each label followed by its sequence's two lines
// (a missing sequence's text and an empty line).
std::vector<std::string> CallBackLines(const RadioConfig& config);

}  // namespace px3

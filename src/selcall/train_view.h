#pragma once
// How the trains, inter-sequences, tempos and call-back sequences are shown:
// the train display in the trains' window, the lines of the other panels,
// and the inter-sequence list's item texts with their durations.
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/option_dialogs.h"
#include "image/radio_config.h"
#include "selcall/train_names.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// Items 1..5 "n°k <duration> ms" from the durations as they are now; item 6
// "Pas d'inter.".
InterSequenceItems InterSequenceItemTexts(const TrainSettings& trains);

// The entries a display shows: up to the last used one, so that a loaded
// train whose used entries are not all first shows its empty entries too.
int ShownEntries(const SequenceTrain& train);

// From the cursor's row on, two rows per entry: the sequence's name line with
// the inter-sequence from column 22, then a blank row.
void WriteTrainEntries(Console& console, const ToneSequences& sequences,
                       const TrainSettings& trains, const SequenceTrain& train);
// Clears the rows from the cursor's to the last one of the output region.
void ClearRemainingRows(Console& console);

// The train display: the panel titled with the train's menu text, its entries.
void ShowTrain(Console& console, Window& panel, const RadioConfig& config, int train);

std::vector<std::string> InterSequenceLines(const TrainSettings& trains);
std::vector<std::string> TempoLines(const TrainSettings& trains);
// "Séquence à l'émission :" and "Séquence à la réception :", each followed by
// its sequence.
void ShowCallBackSequences(Console& console, Window& panel, const RadioConfig& config);

}  // namespace px3

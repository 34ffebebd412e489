#pragma once
// How the trains and call-back sequences are written into their panels
// (their text from train_texts.h), and the inter-sequence list's item texts
// with their durations.
#include "dialogs/option_dialogs.h"
#include "image/radio_config.h"
#include "tui/console.h"
#include "tui/window.h"

namespace px3 {

// Items 1..5 "n°k <duration> ms" from the durations as they are now; item 6
// "Pas d'inter.".
InterSequenceItems InterSequenceItemTexts(const TrainSettings& trains);

// From the cursor's row on, two rows per entry: the entry's line, then a
// blank row.
void WriteTrainEntries(Console& console, const ToneSequences& sequences,
                       const TrainSettings& trains, const SequenceTrain& train);
// Clears the rows from the cursor's to the last one of the output region.
void ClearRemainingRows(Console& console);

// The train display: the panel titled with the train's menu text, its entries.
void ShowTrain(Console& console, Window& panel, const RadioConfig& config, int train);

// "Séquence à l'émission :" and "Séquence à la réception :", each followed by
// its sequence.
void ShowCallBackSequences(Console& console, Window& panel, const RadioConfig& config);

}  // namespace px3

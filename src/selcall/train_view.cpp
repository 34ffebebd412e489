/*
 * Writes train and call-back sequence texts into console panels and puts the durations into the
 * inter-sequence item texts. The functions that take a panel make it current first, while the
 * helpers write from the console's cursor. ShowTrain overwrites from the top row and then blanks
 * the rows below its entries, whereas ShowCallBackSequences clears the region before writing.
 */
#include "selcall/train_view.h"

#include "selcall/sequence_view.h"
#include "config/train_texts.h"

namespace px3 {
namespace {

constexpr int kInterSequenceCount = 5;
constexpr std::size_t kItemNumberLength = 3;  // "n°1" in code page 437

}  // namespace

InterSequenceItems InterSequenceItemTexts(const TrainSettings& trains) {
  InterSequenceItems items = PlainInterSequenceItems();
  // Keeps the three-byte "n°k" prefix and appends the duration, stored in tens of milliseconds: 18
  // gives "n°1 180 ms". The item after the fifth keeps its plain text.
  for (int k = 0; k < kInterSequenceCount; ++k)
    items[k] = items[k].substr(0, kItemNumberLength) + " " +
               std::to_string(trains.interSequenceDurations[k]) + "0 ms";
  return items;
}

void WriteTrainEntries(Console& console, const ToneSequences& sequences,
                       const TrainSettings& trains, const SequenceTrain& train) {
  for (const std::string& line : TrainEntryLines(sequences, trains, train)) {
    console.ClearLine();
    console.Write(line);
    console.ClearToEndOfRow();
    console.WriteLine();
    console.ClearLine();
    console.WriteLine();
  }
}

void ClearRemainingRows(Console& console) {
  const int rows = console.region().height();
  // Starts at the cursor's row, so it has to follow the writing of the entries; a cursor past the
  // last row clears nothing.
  for (int row = console.WhereY(); row <= rows; ++row) {
    console.GoToXY(1, row);
    console.ClearLine();
  }
}

void ShowTrain(Console& console, Window& panel, const RadioConfig& config, int train) {
  panel.SetTitle(TrainTitle(train));
  panel.MakeCurrent();
  console.GoToXY(1, 1);
  // Trains count from 1, so train 1 is element 0; the caller must pass a valid number.
  WriteTrainEntries(console, config.toneSequences, config.trains,
                    config.trains.sequenceTrains[static_cast<std::size_t>(train - 1)]);
  ClearRemainingRows(console);
}

void ShowCallBackSequences(Console& console, Window& panel, const RadioConfig& config) {
  panel.MakeCurrent();
  console.ClearRegion();
  const auto texts = CallBackTexts(config);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const bool newLineAfter = i + 1 < texts.size();
    console.Write(texts[i].label);
    console.WriteLine();
    if (texts[i].sequence) {
      ShowSequence(console, *texts[i].sequence, newLineAfter);
    } else {
      console.Write(texts[i].missing);
      console.WriteLine();
      console.ClearLine();
      if (newLineAfter) console.WriteLine();
    }
  }
}

}  // namespace px3

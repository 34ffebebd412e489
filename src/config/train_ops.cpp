/*
 * Closes the gaps in a train and keeps the call-back tempo equal to the fifth inter-sequence
 * duration.
 */
#include "config/train_ops.h"

namespace px3 {

bool CompactTrain(SequenceTrain& train) {
  SequenceTrain compact;
  compact.count = train.count;
  int used = 0;
  for (int e = 0; e < kTrainEntries; ++e) {
    if (train.sequence[e] == kEmptyEntry) continue;
    compact.sequence[used] = train.sequence[e];
    compact.inter[used] = train.inter[e];
    ++used;
  }
  // The comparison has to come before the assignment, which overwrites the old entries. Entries
  // after the last used one hold SequenceTrain's default values.
  const bool moved = compact.sequence != train.sequence || compact.inter != train.inter;
  train = compact;
  return moved;
}

void SetCallBackTempo(TrainSettings& trains, std::uint8_t tempo) {
  trains.callBackTempo = tempo;
  trains.interSequenceDurations[4] = tempo;
}

}  // namespace px3

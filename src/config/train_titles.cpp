/*
 * Looks up a train's title in a table ordered by train number, so the order of the entries must
 * follow the numbering.
 */
#include "config/train_titles.h"

#include <array>

#include "image/area_trains.h"
#include "platform/text/cp437.h"

namespace px3 {

std::string_view TrainTitle(int train) {
  static constexpr std::array<std::string_view, kTrainCount> kTitles = {
      "Appel standard", "Décodage standard"_cp, "décodage téléphone"_cp,
      "Appel téléphone"_cp, "RA avec code d'état (TX-RX)"_cp, "Emission état"_cp,
      "Transfert d'appel", "Emission lors d'appui alt.", "Ack  interface télé."_cp,
      "Emission en fin COM"};
  // Tested before the subtraction, because 0 would otherwise become a huge index in the conversion
  // to an unsigned type.
  if (train < 1 || train > kTrainCount) return {};
  return kTitles[static_cast<std::size_t>(train - 1)];
}

}  // namespace px3

/*
 * Converts between numbers counted from 1 and their text through fixed tables indexed by the
 * number minus one. The key and label tables run in parallel, so a position stands for the same
 * sequence in both, and the reverse search relies on that. A number outside its table comes back
 * as decimal digits, so the forward conversions give text for any int.
 */
#include "fields/sequence_names.h"

#include <array>

#include "image/area_sequences.h"
#include "image/area_trains.h"

namespace px3::fields {
namespace {

constexpr std::array<std::string_view, kRegularSequenceCount + kSpecialSequenceCount> kKeys = {
    "identite", "etat",       "relais",     "appel",      "interface",  "abonne",
    "transfert", "flotte",    "speciale_1", "speciale_2", "speciale_3", "speciale_4"};
constexpr std::array<std::string_view, kRegularSequenceCount + kSpecialSequenceCount> kLabels = {
    "identité",  "état",       "relais",     "appel",      "interface",  "abonné",
    "transfert", "flotte",     "spéciale 1", "spéciale 2", "spéciale 3", "spéciale 4"};
constexpr std::array<std::string_view, kTrainCount> kTrainKeys = {
    "appel_standard",  "decodage_standard", "decodage_telephone",      "appel_telephone",
    "ra_code_etat",    "emission_etat",     "transfert_appel",         "emission_appui_alternat",
    "ack_interface_telephone", "emission_fin_com"};

// Must hold before the cast to size_t below: 0 would otherwise turn into a huge index.
bool Named(int number) { return number >= 1 && number <= static_cast<int>(kKeys.size()); }

}  // namespace

std::string SequenceKey(int number) {
  return Named(number) ? std::string(kKeys[static_cast<std::size_t>(number - 1)])
                       : std::to_string(number);
}

std::string SequenceLabel(int number) {
  return Named(number) ? std::string(kLabels[static_cast<std::size_t>(number - 1)])
                       : std::to_string(number);
}

std::optional<std::uint8_t> SequenceNumberOf(std::string_view name) {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // The label with blanks as underscores lets "spéciale_1" match as well as "spéciale 1".
    std::string label(kLabels[i]);
    for (char& c : label)
      if (c == ' ') c = '_';
    if (name == kKeys[i] || name == label || name == kLabels[i])
      return static_cast<std::uint8_t>(i + 1);
  }
  // The digits SequenceKey gives for an unnamed number, such as "13", match no entry and end here.
  return std::nullopt;
}

std::string TrainKey(int train) {
  return train >= 1 && train <= kTrainCount ? std::string(kTrainKeys[static_cast<std::size_t>(train - 1)])
                                            : std::to_string(train);
}

}  // namespace px3::fields

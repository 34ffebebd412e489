#pragma once
// Help topics of the lists the train and tone-standard screens open: the
// line ranges of px3aide.hlp shown for each of their items.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "Avec relais", "Sans relais"
inline const std::vector<HelpRange> kRelayChoiceList = {{1791, 1795}, {1801, 1805}};
// "Sans Signature", "Appel + Signature", "Signature + Appel"
inline const std::vector<HelpRange> kStandardCallPatternList = {
    {911, 916}, {921, 928}, {931, 938}};
// "IT4 VORNE", "Autre"
inline const std::vector<HelpRange> kTelephonePatternList = {{891, 896}, {901, 905}};
// The eleven sequences of the call-back list, "Identité" .. "Spéciale n°4"
inline constexpr HelpRange kCallBackSequenceList = {751, 752};

}  // namespace px3::help

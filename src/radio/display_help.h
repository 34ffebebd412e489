#pragma once
// Help topics of the display screens: the line ranges of px3aide.hlp shown
// for each item of their lists.
#include <vector>

#include "help/help_topics.h"
#include "help/help_viewer.h"

namespace px3::help {

// The nine standard symbols, then "Fin de saisie"
inline const std::vector<HelpRange> kStandardSymbolList = {
    {1111, 1111}, {1121, 1123}, {1131, 1138}, {1141, 1144}, {1151, 1160},
    {1161, 1170}, {1171, 1177}, {1181, 1183}, {1191, 1194}, {1201, 1205}};
// "Espace", "numéro interface I", "Numéro abonné a", "Fin de saisie"
inline const std::vector<HelpRange> kTelephoneSymbolList = {
    {1111, 1111}, {1211, 1213}, {1221, 1228}, {1201, 1205}};

}  // namespace px3::help

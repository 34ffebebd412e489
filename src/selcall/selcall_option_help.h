#pragma once
// Help topics of the lists the selective-call option screens open (the
// menus of the tree have theirs in help/help_topics.h): the lines of
// px3aide.hlp shown for each item number.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "Absence", "Systèmatique", "Par appui sur touche HP"
inline const std::vector<HelpRange> kEndOfComSuiteList = {{1961, 1965}, {1971, 1975},
                                                          {1981, 1988}};
// "OUI", "NON" of "Flottes dans le réseau"
inline const std::vector<HelpRange> kFleetsInNetworkList = {{381, 387}, {391, 392}};
// "Appartenance", "Appel"
inline const std::vector<HelpRange> kFleetMenu = {{401, 404}, {411, 413}};
// "Aucune", "Flotte 0" ... "Flotte 9"
inline constexpr HelpRange kFleetMembershipList = {421, 426};
// "Appel individuel", "Appel collectif"
inline const std::vector<HelpRange> kRingDurationList = {{431, 434}, {441, 444}};
// "Canal", "Relais", "Appel" of an abbreviated number
inline const std::vector<HelpRange> kAbbreviatedNumberEditList = {{1061, 1065}, {1071, 1079},
                                                                  {1081, 1089}};

}  // namespace px3::help

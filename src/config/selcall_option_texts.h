#pragma once
// What the selective-call option panels show, line by line, and the items
// of the lists their screens open (the menus of the tree have their own
// items). All texts are code page 437.
#include <string>
#include <vector>

#include "image/area_selcall_options.h"

namespace px3 {

// The one line of the "Appel Sélectif" panel.
std::string PresenceLine(const SelectiveCallOptions& o);
// The 16 lines of the "Fonctionnalités" panel.
std::vector<std::string> SelectiveCallOptionLines(const SelectiveCallOptions& o);
// The 12 lines of the fleet window.
std::vector<std::string> FleetLines(const SelectiveCallOptions& o);
// The 8 lines of the "mise en mémoire" panel.
std::vector<std::string> CallMemoryLines(const SelectiveCallOptions& o);

std::vector<std::string> EndOfComSuiteItems();
std::vector<std::string> FleetMenuItems();        // "Appartenance", "Appel"
std::vector<std::string> FleetMembershipItems();  // "Aucune", "Flotte 0" .. "Flotte 9"
std::vector<std::string> RingDurationItems();
std::vector<std::string> AbbreviatedNumberEditItems();  // "Canal", "Relais", "Appel"

}  // namespace px3

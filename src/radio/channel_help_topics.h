#pragma once
// Help topics of the channel screens: the line ranges of px3aide.hlp shown
// for each item. The channel menu's topic is the menu tree's.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "Fréquence émission", "Fréquence réception", "CTCSS émission",
// "CTCSS réception", "Puissance d'émission", "Num. ouverte DTMF",
// "Shift quartz", "Scanning"
inline const std::vector<HelpRange> kChannelFieldMenu = {
    {1241, 1249}, {1241, 1249}, {1251, 1254}, {1251, 1254},
    {1261, 1263}, {1911, 1915}, {1271, 1274}, {1281, 1287}};
// "2,5 watts", "5   watts", "10  watts", "25  watts"
inline constexpr HelpRange kPowerMenu = {1291, 1293};

}  // namespace px3::help

#pragma once
// What the three functionality panels show, line by line, and the items of
// the menus and lists the functionality screens open (the main menu's items
// are the tree's). All texts are code page 437.
#include <string>
#include <vector>

#include "image/area_functionalities.h"

namespace px3 {

// The 15 lines of the main panel.
std::vector<std::string> FunctionalitiesLines(const Functionalities& f);
// The 7 lines of the scanning panel.
std::vector<std::string> ScanningLines(const Functionalities& f);
// The 6 lines of the call-control ("secrets") panel.
std::vector<std::string> CallControlLines(const Functionalities& f);

// Items of the menus and lists, in order.
std::vector<std::string> RearRemoteControlItems();
std::vector<std::string> OnOffModeItems();
std::vector<std::string> ScanningMenuItems();
std::vector<std::string> ScanTypeItems();
std::vector<std::string> SecretsMenuItems();
std::vector<std::string> SecretPresetItems();
std::vector<std::string> AdvancedSecretItems();
std::vector<std::string> AfControlItems();
std::vector<std::string> DecodingItems();

}  // namespace px3

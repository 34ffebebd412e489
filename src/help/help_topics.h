#pragma once
// The help topics of each menu: the line ranges of px3aide.hlp shown for
// each item number. These numbers are the interface with the help file.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "Personnalisa.", "Fichier", "EEPROM", "Couleurs", "Sortie"
inline const std::vector<HelpRange> kMainMenu = {{21, 26}, {31, 37}, {41, 51}, {1831, 1832},
                                                 {53, 54}};
// "Divers", "Canaux", "Appel Sélectif", "Fonctionnalités", "Affichage"
inline const std::vector<HelpRange> kPersonnalisationMenu = {
    {161, 164}, {141, 143}, {121, 126}, {151, 153}, {131, 136}};
// "Chargement", "Sauvegarde", "Impression"
inline const std::vector<HelpRange> kFileMenu = {{61, 70}, {71, 81}, {1891, 1895}};
// "Programmation", "Lecture", "Vérification", "Prog. défaut"
inline const std::vector<HelpRange> kEepromMenu = {{91, 100}, {101, 108}, {111, 120},
                                                   {1901, 1908}};
// "Item non actif", "Item actif", "1 lettre", "Fenêtre alerte", "Sauvegarde"
inline const std::vector<HelpRange> kColourMenu = {
    {1841, 1845}, {1851, 1855}, {1861, 1866}, {1871, 1875}, {1881, 1887}};
// "A:", "B:", "C:" and their two-item forms
inline constexpr HelpRange kDriveMenu = {171, 173};

}  // namespace px3::help

namespace px3::help {

// "Type de poste", "Code d'accès" (in this order, out of file order)
inline const std::vector<HelpRange> kMiscMenu = {{951, 952}, {941, 948}};
// "VE40", "VU80", "ZA160", "RI450"
inline constexpr HelpRange kRadioTypeList = {961, 964};

}  // namespace px3::help

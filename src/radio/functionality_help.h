#pragma once
// The help topics of the lists and menus the functionality screens open
// (the main menu's topics are the tree's): the lines of px3aide.hlp shown
// for each item number.
#include <vector>

#include "help/help_viewer.h"

namespace px3::help {

// "Absence", "Sur l'éclairage clavier", "Sur le klaxon"
inline const std::vector<HelpRange> kRearRemoteControlList = {
    {1581, 1582}, {1591, 1596}, {1601, 1609}};
// "Non validé", "Mise en route automatique", "Sous commande du bouton"
inline const std::vector<HelpRange> kOnOffModeList = {{1611, 1613}, {1621, 1624}, {1631, 1633}};
// "Recherche double veille" to "Type de scanning"
inline const std::vector<HelpRange> kScanningMenu = {{1641, 1646}, {1651, 1656}, {1661, 1663},
                                                     {1671, 1673}, {1681, 1683}, {1691, 1698},
                                                     {1701, 1704}};
// "Occupation canal", "Appel sélectif"
inline constexpr HelpRange kScanTypeList = {1701, 1704};
// "Simplifiés ", "Avancés"
inline const std::vector<HelpRange> kSecretsMenu = {{1441, 1443}, {1451, 1453}};
// "Secret 1 avec RA" to "Secret 3"
inline const std::vector<HelpRange> kSecretPresetList = {
    {1461, 1467}, {1461, 1467}, {1471, 1478}, {1471, 1478}, {1481, 1484}};
// "Alternat en veille" to "Retour d'appel"
inline const std::vector<HelpRange> kAdvancedSecretsList = {
    {1491, 1492}, {1501, 1508}, {1511, 1520}, {1521, 1523}, {1531, 1532}};
// "Libre", "Par COM", "Par appel reçu"
inline const std::vector<HelpRange> kAfControlList = {{1541, 1542}, {1551, 1552}, {1561, 1563}};
// "Décod. obligatoire pour COM", "Décod. non obligat. pour COM"
inline constexpr HelpRange kDecodingList = {1571, 1573};

}  // namespace px3::help

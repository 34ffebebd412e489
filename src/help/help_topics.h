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

// The configuration menu tree behind "Personnalisa."

// "Canal 01" ... "Canal 18"
inline constexpr HelpRange kChannelMenu = {1231, 1233};
// "Scanning" ... "Gestion touche OPTION en COM"
inline const std::vector<HelpRange> kFunctionalityMenu = {
    {1301, 1306}, {1311, 1315}, {1321, 1329}, {1331, 1337}, {1341, 1346},
    {1351, 1358}, {1361, 1365}, {1371, 1376}, {1381, 1389}, {1391, 1397},
    {1401, 1405}, {1411, 1417}, {1421, 1422}, {1431, 1433}, {1991, 1998}};
// "Mode Normal", "Mode Téléphone"
inline const std::vector<HelpRange> kDisplayMenu = {{1091, 1097}, {1101, 1109}};
// "OUI", "NON": presence of selective calls
inline const std::vector<HelpRange> kSelectiveCallPresenceMenu = {{181, 184}, {191, 194}};
// "Fonctionnalités", "Programmation", "mise en mémoire", "numéros abrégés"
inline const std::vector<HelpRange> kSelectiveCallMenu = {
    {201, 205}, {211, 215}, {221, 225}, {231, 236}};
// "Décodage mode téléphone" ... "Tonalité de groupe"
inline const std::vector<HelpRange> kSelectiveCallOptionsMenu = {
    {241, 243}, {251, 258}, {261, 263}, {271, 279}, {281, 289}, {291, 293}, {301, 310},
    {311, 318}, {321, 327}, {331, 340}, {341, 350}, {351, 354}, {361, 366}, {371, 380}};
// "des appels de groupe" ... "du relais d'appel"
inline const std::vector<HelpRange> kCallMemoryMenu = {{971, 973},   {981, 983},   {991, 993},
                                                       {1001, 1012}, {1781, 1784}, {1021, 1024},
                                                       {1031, 1035}, {1041, 1044}};
// "Numéro 1" ... "Numéro 9"
inline constexpr HelpRange kAbbreviatedNumberMenu = {1051, 1052};
// "Prog. avancée", "Prog. simplifiée"
inline const std::vector<HelpRange> kProgrammingMenu = {{451, 456}, {461, 470}};
// "Séquences", "Interséquences", "Suites de séquences", "Temporisations",
// "Retour d'appel"
inline const std::vector<HelpRange> kSequencesMenu = {
    {471, 479}, {481, 484}, {491, 494}, {501, 507}, {511, 514}};
// "n°1" ... "n°4"
inline constexpr HelpRange kInterSequenceMenu = {691, 693};
// The ten trains of advanced programming, "Appel standard" ... "Emission en fin COM"
inline const std::vector<HelpRange> kAdvancedTrainMenu = {
    {761, 768}, {1771, 1778}, {771, 783}, {1711, 1722}, {791, 803},
    {811, 822}, {1731, 1742}, {831, 843}, {851, 862},   {1751, 1762}};
// "Appel standard", "Appel téléphone", "Transfert d'appel",
// "Emission lors d'appui alt.", "Emission en fin COM"
inline const std::vector<HelpRange> kSimplifiedTrainMenu = {
    {881, 883}, {891, 895}, {1731, 1742}, {831, 842}, {1751, 1762}};
// "Recep appel et envoi RA", "Envoi état et envoi inter.",
// "Vérif. du déclenchement relais"
inline const std::vector<HelpRange> kTempoMenu = {{701, 705}, {711, 717}, {721, 729}};
// "Séquence à l'émission", "Séquence à la réception"
inline const std::vector<HelpRange> kCallBackMenu = {{731, 738}, {741, 748}};
// "Générales", "Spéciales"
inline const std::vector<HelpRange> kSequenceGroupMenu = {{521, 528}, {531, 537}};
// "Identité", "Etat", "Relais", "Appel", "Interface", "Abonné", "Transfert", "Flotte"
inline const std::vector<HelpRange> kRegularSequenceMenu = {
    {541, 548}, {551, 559}, {561, 569}, {571, 578}, {581, 589}, {591, 599}, {601, 609},
    {1811, 1822}};
// "Spéciale n°1" ... "Spéciale n°4"
inline constexpr HelpRange kSpecialSequenceMenu = {621, 628};
// "Standard", "tons", "Durées", "Variables"
inline const std::vector<HelpRange> kAdvancedRegularEditMenu = {
    {631, 634}, {641, 645}, {651, 653}, {661, 667}};
// "Standard", "tons", "Durées", "Suppression"
inline const std::vector<HelpRange> kAdvancedSpecialEditMenu = {
    {631, 634}, {641, 646}, {651, 654}, {681, 682}};
// "tons", "Variables"
inline const std::vector<HelpRange> kSimplifiedRegularEditMenu = {{641, 646}, {661, 667}};
// "tons", "Suppression"
inline const std::vector<HelpRange> kSimplifiedSpecialEditMenu = {{641, 646}, {681, 682}};

// The lists the selective-call screens open have theirs beside them:
// selcall/sequence_help.h, selcall/train_help.h, selcall/selcall_option_help.h.

}  // namespace px3::help

namespace px3::help {

// "Type de poste", "Code d'accès" (in this order, out of file order)
inline const std::vector<HelpRange> kMiscMenu = {{951, 952}, {941, 948}};
// "VE40", "VU80", "ZA160", "RI450"
inline constexpr HelpRange kRadioTypeList = {961, 964};

}  // namespace px3::help

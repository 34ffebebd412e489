// The shipped help file against every topic the menus and lists show: each
// range lies inside the file, is not empty, and has no line the 45-column
// window would cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "help/help_topics.h"
#include "platform/text/cp437.h"
#include "radio/channel_help_topics.h"
#include "radio/display_help.h"
#include "radio/functionality_help.h"
#include "scratch_dir.h"
#include "selcall/selcall_option_help.h"
#include "selcall/sequence_help.h"
#include "selcall/train_help.h"

namespace px3 {
namespace {

// Every range of the help table, by first and last line.
const std::vector<std::pair<int, int>> kTable = {
    {1, 13}, {21, 26}, {31, 37}, {41, 51}, {53, 54}, {61, 70}, {71, 81}, {91, 100}, {101, 108},
    {111, 120}, {121, 126}, {131, 136}, {141, 143}, {151, 153}, {161, 164}, {171, 173}, {181, 184},
    {191, 194}, {201, 205}, {211, 215}, {221, 225}, {231, 236}, {241, 243}, {251, 258}, {261, 263},
    {271, 279}, {281, 289}, {291, 293}, {301, 310}, {311, 318}, {321, 327}, {331, 340}, {341, 350},
    {351, 354}, {361, 366}, {371, 380}, {381, 387}, {391, 392}, {401, 404}, {411, 413}, {421, 426},
    {431, 434}, {441, 444}, {451, 456}, {461, 470}, {471, 479}, {481, 484}, {491, 494}, {501, 507},
    {511, 514}, {521, 528}, {531, 537}, {541, 548}, {551, 559}, {561, 569}, {571, 578}, {581, 589},
    {591, 599}, {601, 609}, {621, 628}, {631, 634}, {641, 645}, {641, 646}, {651, 653}, {651, 654},
    {661, 667}, {671, 680}, {681, 682}, {691, 693}, {701, 705}, {711, 717}, {721, 729}, {731, 738},
    {741, 748}, {751, 752}, {751, 754}, {761, 768}, {771, 783}, {791, 803}, {811, 822}, {831, 842},
    {831, 843}, {851, 862}, {871, 874}, {881, 883}, {891, 895}, {891, 896}, {901, 905}, {911, 916},
    {921, 928}, {931, 938}, {941, 948}, {951, 952}, {961, 964}, {971, 973}, {981, 983}, {991, 993},
    {1001, 1012}, {1021, 1024}, {1031, 1035}, {1041, 1044}, {1051, 1052}, {1061, 1065},
    {1071, 1079}, {1081, 1089}, {1091, 1097}, {1101, 1109}, {1111, 1111}, {1121, 1123},
    {1131, 1138}, {1141, 1144}, {1151, 1160}, {1161, 1170}, {1171, 1177}, {1181, 1183},
    {1191, 1194}, {1201, 1205}, {1211, 1213}, {1221, 1228}, {1231, 1233}, {1241, 1249},
    {1251, 1254}, {1261, 1263}, {1271, 1274}, {1281, 1287}, {1291, 1293}, {1301, 1306},
    {1311, 1315}, {1321, 1329}, {1331, 1337}, {1341, 1346}, {1351, 1358}, {1361, 1365},
    {1371, 1376}, {1381, 1389}, {1391, 1397}, {1401, 1405}, {1411, 1417}, {1421, 1422},
    {1431, 1433}, {1441, 1443}, {1451, 1453}, {1461, 1467}, {1471, 1478}, {1481, 1484},
    {1491, 1492}, {1501, 1508}, {1511, 1520}, {1521, 1523}, {1531, 1532}, {1541, 1542},
    {1551, 1552}, {1561, 1563}, {1571, 1573}, {1581, 1582}, {1591, 1596}, {1601, 1609},
    {1611, 1613}, {1621, 1624}, {1631, 1633}, {1641, 1646}, {1651, 1656}, {1661, 1663},
    {1671, 1673}, {1681, 1683}, {1691, 1698}, {1701, 1704}, {1711, 1722}, {1731, 1742},
    {1751, 1762}, {1771, 1778}, {1781, 1784}, {1791, 1795}, {1801, 1805}, {1811, 1822},
    {1831, 1832}, {1841, 1845}, {1851, 1855}, {1861, 1866}, {1871, 1875}, {1881, 1887},
    {1891, 1895}, {1901, 1908}, {1911, 1915}, {1921, 1930}, {1931, 1940}, {1941, 1950},
    {1951, 1960}, {1961, 1965}, {1971, 1975}, {1981, 1988}, {1991, 1998},
};

std::vector<std::string> FileLines() {
  std::ifstream in(testing::DataDir() / kHelpFileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string s = text.str();
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t end = s.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "line " << lines.size() + 1 << " has no CR LF";
    if (end == std::string::npos) break;
    lines.push_back(s.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(HelpFileTest, EveryTopicFitsTheFileAndTheWindowAndSaysSomething) {
  const std::vector<std::string> lines = FileLines();
  for (const auto& [first, last] : kTable) {
    SCOPED_TRACE("lines " + std::to_string(first) + "-" + std::to_string(last));
    ASSERT_LE(first, last);
    EXPECT_LE(last - first + 1, kHelpWindowLines);
    ASSERT_LE(last, static_cast<int>(lines.size()));
    bool said = false;
    for (int n = first; n <= last; ++n) {
      const std::string& line = lines[static_cast<std::size_t>(n - 1)];
      EXPECT_LE(line.size(), static_cast<std::size_t>(kHelpLineWidth)) << "line " << n;
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line " << n;
      said = said || line.find_first_not_of(' ') != std::string::npos;
    }
    EXPECT_TRUE(said);
  }
}

// The constants the menus use are ranges of the table (a wrong number would
// show another topic, or half of one).
TEST(HelpFileTest, TheMenusUseRangesOfTheTable) {
  const std::set<std::pair<int, int>> table(kTable.begin(), kTable.end());
  std::vector<HelpRange> used;
  for (const auto* list :
       {&help::kMainMenu, &help::kPersonnalisationMenu, &help::kFileMenu, &help::kEepromMenu,
        &help::kColourMenu, &help::kFunctionalityMenu, &help::kDisplayMenu,
        &help::kSelectiveCallPresenceMenu, &help::kSelectiveCallMenu,
        &help::kSelectiveCallOptionsMenu, &help::kCallMemoryMenu, &help::kProgrammingMenu,
        &help::kSequencesMenu, &help::kAdvancedTrainMenu, &help::kSimplifiedTrainMenu,
        &help::kTempoMenu, &help::kCallBackMenu, &help::kSequenceGroupMenu,
        &help::kRegularSequenceMenu, &help::kAdvancedRegularEditMenu,
        &help::kAdvancedSpecialEditMenu, &help::kSimplifiedRegularEditMenu,
        &help::kSimplifiedSpecialEditMenu, &help::kToneStandardList, &help::kRelayChoiceList,
        &help::kStandardCallPatternList, &help::kTelephonePatternList, &help::kEndOfComSuiteList,
        &help::kFleetsInNetworkList, &help::kFleetMenu, &help::kRingDurationList,
        &help::kAbbreviatedNumberEditList, &help::kMiscMenu, &help::kChannelFieldMenu,
        &help::kStandardSymbolList, &help::kTelephoneSymbolList, &help::kRearRemoteControlList,
        &help::kOnOffModeList, &help::kScanningMenu, &help::kSecretsMenu,
        &help::kSecretPresetList, &help::kAdvancedSecretsList, &help::kAfControlList})
    used.insert(used.end(), list->begin(), list->end());
  for (const HelpRange& r :
       {help::kDriveMenu, help::kChannelMenu, help::kAbbreviatedNumberMenu,
        help::kInterSequenceMenu, help::kSpecialSequenceMenu, help::kCallBackSequenceList,
        help::kFleetMembershipList, help::kRadioTypeList, help::kPowerMenu, help::kScanTypeList,
        help::kDecodingList})
    used.push_back(r);
  for (const HelpRange& r : used)
    EXPECT_TRUE(table.count({r.first, r.last})) << r.first << "-" << r.last;
}


// A topic that says the opposite of what the screen or the checks do misleads
// the technician more than no help: the rules the help states, as a table.
TEST(HelpFileTest, TopicsStateWhatTheScreensAndChecksDo) {
  struct Row {
    int first, last;
    std::string_view words;  // code page 437, the topic's lines joined by blanks
  };
  const Row rows[] = {
      // "Sortie" asks before an edited configuration is lost.
      {53, 54, "non sauvegardées : O quitte, N reste"_cp},
      // The connection window asks to switch the set off first.
      {41, 51, "éteignez le poste, puis entrez en mode personnalisation"_cp},
      // The checks refuse a state sequence whose fixed tones all equal the
      // identity's.
      {551, 559, "l'un au moins de ses tons fixes doit différer du ton de la séquence identité"_cp},
      {1281, 1287, "Au plus 12 canaux scannés"_cp},
      // The printout asks for a serial number, then waits for the printer.
      {1891, 1895, "Numéro de série : 6 chiffres, ou Esc"_cp},
      {1891, 1895, "\"imprimante non prête\" : allumez-la ou vérifiez le câble ; Esc abandonne"_cp},
      // "Prog. défaut" keeps what the set held before restoring, and restores
      // nothing when that read fails.
      {1901, 1908,
       "le poste est d'abord lu et gardé dans sauvegardes/, puis il reprend sa programmation "
       "d'usine"_cp},
      {1901, 1908, "Si la première lecture échoue, rien n'est restauré."_cp},
      // "Fin de saisie" refuses a display without the channel number once a
      // channel is present.
      {1091, 1097, "Obligatoires : numéro canal C si un canal est présent, HP"_cp},
      // The status field at the bottom left names the file in use.
      {31, 37, "Nom du fichier en cours : en bas à gauche."_cp},
      // An empty entry of tones leaves the sequence as it was, so an entry
      // has 1 to 5 tones; the whole topic fits the shorter range too.
      {641, 645, "entrez de 1 à 5 chiffres de ton (0 à 9, A à E)"_cp},
      {641, 645, "Entrée vide ou Esc : rien ne change. Un ton retiré perd aussi sa marque variable."_cp},
      // Call digits of an abbreviated number are tones; relay digits are
      // decimal.
      {1081, 1089, "chiffres d'appel (0 à 9, A à E), un par ton variable"_cp},
      {1071, 1079, "chiffres du relais (0 à 9), un par ton variable"_cp},
      // With a relay, the screens ask the form of the call, then the relay's
      // inter-sequence.
      {1791, 1795, "Choisissez ensuite la forme de l'appel, puis l'interséquence qui suit le relais."_cp},
  };
  const std::vector<std::string> lines = FileLines();
  for (const Row& row : rows) {
    SCOPED_TRACE("lines " + std::to_string(row.first) + "-" + std::to_string(row.last));
    ASSERT_LE(row.last, static_cast<int>(lines.size()));
    std::string topic;
    for (int n = row.first; n <= row.last; ++n)
      topic += lines[static_cast<std::size_t>(n - 1)] + " ";
    EXPECT_NE(topic.find(row.words), std::string::npos) << Cp437ToUtf8(topic);
  }
}
}  // namespace
}  // namespace px3

/*
 * Turns the selective-call options into the lines of their panels and supplies the items of the
 * related lists. The functions only read the options and return new strings, so they can be called
 * in any order. The labels are padded by hand to line up the values, and text with accents passes
 * through _cp because the panels use code page 437.
 */
#include "config/selcall_option_texts.h"

#include <initializer_list>
#include <string_view>

#include "config/yes_no_text.h"
#include "platform/text/cp437.h"
#include "config/texts.h"

namespace px3 {
namespace {

std::string YesNoLine(std::string_view label, bool flag) {
  return std::string(label) + YesNoText(flag);
}

// 0 shows as no, 1 as yes, and any other value as started by the HP key, which has no yes or no
// after it.
std::string EndOfComSuiteLine(std::uint8_t suite) {
  if (suite == 0) return std::string("Suite de séq. fin de COM          :  non"_cp);
  if (suite == 1) return std::string("Suite de séq. fin de COM          :  oui"_cp);
  return std::string("Suite de séq. fin de COM par touche HP. "_cp);
}

}  // namespace

std::string PresenceLine(const SelectiveCallOptions& o) {
  return YesNoLine("Présence d'appels sélectifs : "_cp, o.selectiveCallsPresent);
}

// Eleven lines come from the initial list, and five that format a number or a tone are added after
// it. The number of lines stays 16 whatever the options are.
std::vector<std::string> SelectiveCallOptionLines(const SelectiveCallOptions& o) {
  std::vector<std::string> lines = {
      YesNoLine("Décodage mode téléphone           :  "_cp, o.decodeTelephoneMode),
      YesNoLine("Décodage identité seule           :  "_cp, o.decodeIdentityOnly),
      YesNoLine("Décodage en cours de COM          :  "_cp, o.decodeDuringCom),
      YesNoLine("Appel de groupe                   :  "_cp, o.groupCall),
      YesNoLine("Appel général                     :  "_cp, o.generalCall),
      YesNoLine("Appel mode téléphone              :  "_cp, o.telephoneModeCall),
      EndOfComSuiteLine(o.endOfComSuite),
      YesNoLine("Suite de séq. alternat hors com   :  "_cp, o.pttSuiteOutOfCom),
      YesNoLine("Suite de séq. alternat en COM     :  "_cp, o.pttSuiteInCom),
      YesNoLine("Flotte dans le réseau             :  "_cp, o.fleetsInNetwork),
      YesNoLine("Transfert autorisé                :  "_cp, o.transferAllowed),
  };
  // Without transfer the channel is left blank but the line stays, so the lines below keep their
  // places.
  lines.push_back(o.transferAllowed ? std::string("  Canal HF pour le transfert      :   ") +
                                          RightAligned(o.transferChannel, 2)
                                    : std::string("  Canal HF pour le transfert      : "));
  lines.push_back(std::string("Durée sonnerie appel indiv. (s)   :  "_cp) +
                  RightAligned(o.individualRingDuration, 3));
  lines.push_back(std::string("Durée sonnerie appel collectif (s):  "_cp) +
                  RightAligned(o.collectiveRingDuration, 3));
  // The tempo is stored in units of 10 ms: 25 shows as 250.
  lines.push_back(std::string("Tempo émission-appel (ms)         : "_cp) +
                  RightAligned(o.emissionCallTempo * 10u, 4));
  lines.push_back(std::string("Tonalité de groupe                :    "_cp) + o.groupTone);
  return lines;
}

std::vector<std::string> FleetLines(const SelectiveCallOptions& o) {
  std::vector<std::string> lines = {"Appartenance :"};
  // Fleets are numbered from 0, so the number shown is also the index of the membership flag.
  for (int n = 0; n < kFleetCount; ++n)
    lines.push_back(std::string("   Flotte n°"_cp) + std::to_string(n) + " : " +
                    YesNoText(o.fleetMembership[static_cast<std::size_t>(n)]));
  lines.push_back(YesNoLine("Appel de flotte : ", o.fleetCall));
  return lines;
}

std::vector<std::string> CallMemoryLines(const SelectiveCallOptions& o) {
  // Label k belongs to flag k of callMemory, so the two orders must change together. The array has
  // kCallMemoryFlags places: a flag added without its label would show a bare yes or no.
  static constexpr std::string_view kLabels[kCallMemoryFlags] = {
      "Mise en mémoire des appels de groupe    : "_cp,
      "Mise en mémoire de l'appel général      : "_cp,
      "Mise en mémoire des appels de flotte    : "_cp,
      "Mise en mémoire des appels indiv.       : "_cp,
      "Mise en mémoire en fonc. renvoi         : "_cp,
      "Mise en mémoire en fonc. état et parole : "_cp,
      "Mise en mémoire du canal d'appel        : "_cp,
      "Mise en mémoire du relais d'appel       : "_cp,
  };
  std::vector<std::string> lines;
  for (int k = 0; k < kCallMemoryFlags; ++k)
    lines.push_back(YesNoLine(kLabels[k], o.callMemory[static_cast<std::size_t>(k)]));
  return lines;
}

// In the order of the values that EndOfComSuiteLine shows: 0, 1, then the HP key.
std::vector<std::string> EndOfComSuiteItems() {
  return Texts({"Absence", "Systèmatique"_cp, "Par appui sur touche HP"});
}

std::vector<std::string> FleetMenuItems() { return Texts({"Appartenance", "Appel"}); }

std::vector<std::string> FleetMembershipItems() {
  // "Aucune" comes first and shifts the fleets by one: fleet 0 is the second item.
  std::vector<std::string> items = {"Aucune"};
  for (int n = 0; n < kFleetCount; ++n) items.push_back("Flotte " + std::to_string(n));
  return items;
}

std::vector<std::string> RingDurationItems() {
  return Texts({"Appel individuel", "Appel collectif"});
}

std::vector<std::string> AbbreviatedNumberEditItems() {
  return Texts({"Canal", "Relais", "Appel"});
}

}  // namespace px3

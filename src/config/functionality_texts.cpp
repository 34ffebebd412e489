/*
 * Produces the French texts for the functionality settings: summary lines that join a label to its
 * current value, and fixed lists of choices. The summary functions only read the Functionalities
 * they are given and return new strings, so they must be called again after a setting changes.
 * Numbered settings count from 1, and their choice lists follow the same order as the texts in the
 * summary, so the two must be edited together.
 */
#include "config/functionality_texts.h"

#include <initializer_list>
#include <string_view>

#include "platform/text/cp437.h"
#include "config/yes_no_text.h"
#include "config/texts.h"

namespace px3 {
namespace {

// The text of a numbered choice, or `otherwise` for a value off the list.
std::string ChoiceText(unsigned value, std::initializer_list<std::string_view> choices,
                       std::string_view otherwise = {}) {
  // Values start at 1 while the list starts at 0: of three choices, value 2 takes index 1, and 0
  // or 4 falls through to `otherwise`, which is empty unless the caller gives one.
  if (value >= 1 && value <= choices.size()) return std::string(choices.begin()[value - 1]);
  return std::string(otherwise);
}

std::string YesNoLine(std::string_view label, bool flag) {
  return std::string(label) + YesNoText(flag);
}

}  // namespace

// Labels and values are padded against each other so that these lines end in the same column, 35:
// the preferred channel has 33 characters of label and 2 of number, the rear remote control 19 and
// 16, the on/off mode 15 and 20. A reworded label or choice must keep its sum.
std::vector<std::string> FunctionalitiesLines(const Functionalities& f) {
  std::vector<std::string> lines;
  lines.push_back(YesNoLine("Scanning                      : "_cp, f.scanningEnabled));
  lines.push_back(std::string("Canal préférentiel n°         :  "_cp) +
                  RightAligned(f.preferredChannel, 2));
  // A tempo of 0 means that there is none, so the whole line changes instead of showing a duration
  // of 0.
  lines.push_back(f.antiBabbleTempo == 0 ? std::string("Absence tempo anti bavard."_cp)
                                         : std::string("Durée tempo anti bavard (s)   : "_cp) +
                                               RightAligned(f.antiBabbleTempo, 3));
  lines.push_back(std::string("Télécom. arrière : "_cp) +
                  ChoiceText(f.rearRemoteControl, {"         absence"_cp, "   sur éclairage"_cp,
                                                   "      sur klaxon"_cp}));
  lines.push_back(YesNoLine("Sauvegarde RAM                : "_cp, f.ramSave));
  lines.push_back(std::string("Marche/arret : "_cp) +
                  ChoiceText(f.onOffMode, {"          non validé"_cp, "         automatique"_cp,
                                           "    sous com. bouton"_cp}));
  lines.push_back(YesNoLine("Surpassement porteuse         : "_cp, f.carrierOverride));
  lines.push_back(YesNoLine("Beep pendant séquences        : "_cp, f.beepDuringSequences));
  lines.push_back(YesNoLine("Mise en COM par OC            : "_cp, f.comByOc));
  lines.push_back(YesNoLine("Fin de COM par touche HP      : "_cp, f.endComByHpKey));
  lines.push_back(YesNoLine("Numérotation ouverte          : "_cp, f.openNumbering));
  lines.push_back(YesNoLine("Mise en COM après sonnerie    : "_cp, f.comAfterRinging));
  lines.push_back(YesNoLine("Rogerbip                      : "_cp, f.rogerBip));
  // The only line here with no value; the settings themselves are spelled out by CallControlLines.
  lines.emplace_back("Secrets...");
  lines.push_back(YesNoLine("Gestion touche OPTION en COM  : "_cp, f.optionKeyInCom));
  return lines;
}

// The same padding rule with a width of 36: the threshold line has 34 characters and 2 of number,
// the scan type 20 and 16.
std::vector<std::string> ScanningLines(const Functionalities& f) {
  return {
      YesNoLine("Scrutation double veille       : "_cp, f.dualWatchScan),
      YesNoLine("Pause double veille            : "_cp, f.dualWatchPause),
      YesNoLine("Présence à la mise ss tension  : "_cp, f.presentAtPowerOn),
      YesNoLine("Reprise scanning en fin de COM : "_cp, f.scanResumeAfterCom),
      YesNoLine("Arret du scanning par alternat : "_cp, f.scanStopByPtt),
      std::string("Seuil MDC pour scanning        :  "_cp) + RightAligned(f.mdcThreshold, 2),
      std::string("Type de scanning  : "_cp) +
          std::string(f.scanTypeSelectiveCall ? "  appel sélectif"_cp : "occupation canal"_cp),
  };
}

// Here the width is 37, as in the 21 characters of the BF label and the 16 of its choices. A value
// of afControl off the list shows blanks.
std::vector<std::string> CallControlLines(const Functionalities& f) {
  return {
      YesNoLine("Autorisation alternat en veille : "_cp, f.pttInStandby),
      std::string("Contrôle ouv. BF   : "_cp) +
          ChoiceText(f.afControl,
                     {"           libre"_cp, "         par COM"_cp, "  par appel reçu"_cp},
                     "               "),
      YesNoLine("Fin de COM par séquence reçue   : "_cp, f.endComBySequence),
      YesNoLine("COM après lanc. appel indiv.    : "_cp, f.comAfterIndividualCall),
      YesNoLine("Retour d'appel                  : "_cp, f.callBack),
      YesNoLine("   Décodage oblig. pour COM     : "_cp, f.decodingRequiredForCom),
  };
}

// Entries 1 to 3 stand for the values 1 to 3 of rearRemoteControl, as FunctionalitiesLines shows
// them.
std::vector<std::string> RearRemoteControlItems() {
  return Texts({"Absence"_cp, "Sur l'éclairage clavier"_cp, "Sur le klaxon"_cp});
}

// Same numbering as onOffMode, 1 to 3.
std::vector<std::string> OnOffModeItems() {
  return Texts({"Non validé"_cp, "Mise en route automatique"_cp, "Sous commande du bouton"_cp});
}


// The seven settings of ScanningLines, in the same order.
std::vector<std::string> ScanningMenuItems() {
  return Texts({"Recherche double veille"_cp, "Pause double veille"_cp,
                "Présence à la mise ss tension"_cp, "Reprise du scanning en fin COM"_cp,
                "Arrêt du scanning par alternat"_cp, "Seuil MDC pour scanning"_cp,
                "Type de scanning"_cp});
}

// The first entry matches scanTypeSelectiveCall false, the second true.
std::vector<std::string> ScanTypeItems() {
  return Texts({"Occupation canal"_cp, "Appel sélectif"_cp});
}

std::vector<std::string> SecretsMenuItems() { return Texts({"Simplifiés "_cp, "Avancés"_cp}); }

// These literals are plain ASCII, which has the same bytes in code page 437, so they need no _cp.
std::vector<std::string> SecretPresetItems() {
  return Texts(
      {"Secret 1 avec RA", "Secret 1 sans RA", "Secret 2 avec RA", "Secret 2 sans RA", "Secret 3"});
}

// Follows the first five lines of CallControlLines; the sixth, on decoding, has its two choices in
// DecodingItems.
std::vector<std::string> AdvancedSecretItems() {
  return Texts({"Alternat en veille"_cp, "Contrôle ouverture BF"_cp, "Fin de COM par seq. reçue"_cp,
                "COM après lancement appel ind."_cp, "Retour d'appel"_cp});
}

// Ordered as the afControl values 1 to 3.
std::vector<std::string> AfControlItems() {
  return Texts({"Libre"_cp, "Par COM"_cp, "Par appel reçu"_cp});
}

// Here the true state of decodingRequiredForCom comes first, the reverse of ScanTypeItems, so an
// index cannot be turned into a flag in the same way for both.
std::vector<std::string> DecodingItems() {
  return Texts({"Décod. obligatoire pour COM"_cp, "Décod. non obligat. pour COM"_cp});
}

}  // namespace px3

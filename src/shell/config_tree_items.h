/*
 * Supplies the text lists that the configuration menus are run with. A list is built on call and
 * returned by value, so a caller owns its copy and may move it into a menu. The actions in
 * ConfigTree receive an item as a number, not as text, so the place of an entry in its list
 * carries its meaning: inserting, removing or swapping one changes what later numbers select.
 * Fixed lists go through Texts, counted ones through Numbered.
 */
#pragma once
// The item texts of the configuration menus, in item order (CP437).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp437.h"
#include "dialogs/yes_no_dialogs.h"
#include "config/texts.h"

namespace px3::config_items {

using px3::Texts;

// prefix + n for n = 1..count, n written with `digits` digits at least.
inline std::vector<std::string> Numbered(std::string_view prefix, int count, int digits) {
  // A count of zero or less gives an empty list, as the loop below is not entered.
  std::vector<std::string> items;
  for (int n = 1; n <= count; ++n) {
    std::string number = std::to_string(n);
    // The test also protects the subtraction, which is unsigned and would wrap for a number longer
    // than digits. With digits = 2, 7 becomes "07" and 12 stays as it is.
    if (static_cast<int>(number.size()) < digits)
      number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
    // The prefix is copied byte for byte, so it must already be in CP437 and bring its own
    // trailing blank if one is wanted.
    items.push_back(std::string(prefix) + number);
  }
  return items;
}

// Accented texts need the _cp suffix to reach the screen in its code page; plain ASCII has the
// same bytes in CP437 and goes without.
inline std::vector<std::string> Misc() { return Texts({"Type de poste", "Code d'accès"_cp}); }
inline std::vector<std::string> RadioTypes() { return Texts({"VE40", "VU80", "ZA160", "RI450"}); }
// "Canal 01" to "Canal 18": the count matches the range of ConfigTreeState::currentChannel, and
// two digits keep the texts equally wide.
inline std::vector<std::string> Channels() { return Numbered("Canal ", 18, 2); }
inline std::vector<std::string> YesNo() { return YesNoItems(); }
inline std::vector<std::string> Display() { return Texts({"Mode Normal", "Mode Téléphone"_cp}); }

inline std::vector<std::string> Functionalities() {
  return Texts(
      {"Scanning", "Canal préférentiel"_cp, "Tempo \"anti-bavard\"", "Télécommande arrière"_cp,
       "Sauvegarde RAM", "Marche/Arrêt"_cp, "Surpassement porteuse", "Beep pendant séquences"_cp,
       "Mise en COM par OC", "Fin de COM par touche HP", "Numérotation ouverte"_cp,
       "Mise en COM après sonnerie"_cp, "Rogerbip", "Secrets", "Gestion touche OPTION en COM"});
}

inline std::vector<std::string> SelectiveCall() {
  return Texts({"Fonctionnalités"_cp, "Programmation", "mise en mémoire"_cp, "numéros abrégés"_cp});
}

inline std::vector<std::string> SelectiveCallOptions() {
  return Texts({"Décodage mode téléphone"_cp, "Décodage identité seule"_cp,
                "Décodage en cours de COM"_cp, "Appel de groupe", "Appel général"_cp,
                "Appel mode téléphone"_cp, "Suite Séq. fin de COM"_cp,
                "Suite Séq. alternat hors COM"_cp, "Suite Séq. alternat en COM"_cp,
                "Flottes dans le réseau"_cp, "Transfert autorisé"_cp, "Durées sonneries"_cp,
                "Tempo émission-appel"_cp, "Tonalité de groupe"_cp});
}

inline std::vector<std::string> CallMemory() {
  return Texts({"des appels de groupe", "de l'appel général"_cp, "des appels de flotte",
                "des appels individuels", "en fonctio. mode renvoi", "en fonctio état et parole"_cp,
                "du canal d'appel", "du relais d'appel"});
}

inline std::vector<std::string> AbbreviatedNumbers() { return Numbered("Numéro "_cp, 9, 1); }

inline std::vector<std::string> Programming() {
  return Texts({"Prog. avancée"_cp, "Prog. simplifiée"_cp});
}

inline std::vector<std::string> Sequences() {
  return Texts({"Séquences"_cp, "Interséquences"_cp, "Suites de séquences"_cp, "Temporisations",
                "Retour d'appel"});
}

inline std::vector<std::string> InterSequences() { return Numbered("n°"_cp, 4, 1); }

inline std::vector<std::string> AdvancedTrains() {
  return Texts({"Appel standard", "Décodage standard"_cp, "décodage téléphone"_cp,
                "Appel téléphone"_cp, "RA avec code d'état (TX-RX)"_cp, "Emission état"_cp,
                "Transfert d'appel", "Emission lors d'appui alt.", "Ack  interface télé."_cp,
                "Emission en fin COM"});
}

// These five texts also occur in AdvancedTrains, but there as items 1, 4, 7, 8 and 10. An item
// number is therefore meaningful only together with the list it came from.
inline std::vector<std::string> SimplifiedTrains() {
  return Texts({"Appel standard", "Appel téléphone"_cp, "Transfert d'appel",
                "Emission lors d'appui alt.", "Emission en fin COM"});
}

inline std::vector<std::string> Tempos() {
  return Texts({"Recep appel et envoi RA", "Envoi état et envoi inter."_cp,
                "Vérif. du déclenchement relais"_cp});
}

inline std::vector<std::string> CallBack() {
  return Texts({"Séquence à l'émission"_cp, "Séquence à la réception"_cp});
}

inline std::vector<std::string> SequenceGroups() { return Texts({"Générales"_cp, "Spéciales"_cp}); }

inline std::vector<std::string> RegularSequences() {
  return Texts(
      {"Identité"_cp, "Etat", "Relais", "Appel", "Interface", "Abonné"_cp, "Transfert", "Flotte"});
}

// Numbered from 1 like currentSpecial. SequenceArea places them after the regular ones, so the
// second is edited as kRegularSequenceCount + 2.
inline std::vector<std::string> SpecialSequences() { return Numbered("Spéciale n°"_cp, 4, 1); }

}  // namespace px3::config_items

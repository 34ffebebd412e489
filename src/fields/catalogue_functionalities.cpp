// "Fonctionnalités" with its scanning and secrets screens.
#include <algorithm>

#include "fields/catalogue_parts.h"
#include "fields/field_kinds.h"
#include "image/codec_functionalities.h"
#include "image/codec_selcall_options.h"
#include "platform/text/cp437.h"
#include "config/functionality_texts.h"

namespace px3::fields {
namespace {

// Builds the catalogue entries for the feature settings, tying each key and label to the image
// bits it occupies and to a member of Functionalities. AddFunctionalities runs three screen
// builders that append to one shared vector, so the order of the calls and of the pushes is the
// order of the fields. The builders make their fields through Flag and Byte, which wrap a member
// pointer in an accessor on the whole configuration. Captions of the choices come from the
// configuration texts in CP437 and pass through Utf8 first, since fields carry UTF-8.
std::vector<std::string> Utf8(const std::vector<std::string>& cp437) {
  std::vector<std::string> out;
  for (const std::string& item : cp437) out.push_back(Cp437ToUtf8(item));
  return out;
}

using FlagOf = bool Functionalities::*;

// The bit number becomes a one-bit mask: 7 gives 0x80, 0 gives 0x01. It must stay within 0 to 7,
// because the cast to a byte would drop a higher bit and leave an empty mask.
Field Flag(const std::string& key, const std::string& label, std::size_t index, int bit,
           FlagOf flag) {
  return YesNoField({key, label, Bits(index, static_cast<std::uint8_t>(1u << bit))},
                    [flag](RadioConfig& c) -> bool& { return c.functionalities.*flag; });
}

using ByteOf = std::uint8_t Functionalities::*;

// The accessor captures the member pointer by value and returns a reference, so one lambda serves
// both reading and writing the byte.
Access<std::uint8_t> Byte(ByteOf field) {
  return [field](RadioConfig& c) -> std::uint8_t& { return c.functionalities.*field; };
}

// Many settings share a byte here and with the other screens, so their masks must stay disjoint.
// In kFeatureByte21, for instance, this screen takes bits 3, 4 and 7, the secrets screen bits 0 to
// 2 and 5, and the selective call presence bit 6.
void AddMainScreen(std::vector<Field>& f) {
  using F = Functionalities;
  const std::string k = "fonctionnalites.";
  f.push_back(Flag(k + "scanning", "Scanning", kScanningFlagsIndex, 7, &F::scanningEnabled));
  f.push_back(NumberField({k + "canal_preferentiel", "Canal préférentiel n°",
                           Bytes(kPreferredChannelIndex)},
                          Byte(&F::preferredChannel), {1, 18, 1, ""}));
  f.push_back(NumberField({k + "tempo_anti_bavard", "Durée tempo anti bavard (s)",
                           Bytes(kAntiBabbleTempoIndex)},
                          Byte(&F::antiBabbleTempo), {0, 255, 1, "s"}));
  // The figures after the names say that the first name stands for the value 1 and that a raw
  // value may go from 1 to 3, which fits the two bits of the mask.
  f.push_back(ChoiceField({k + "telecommande_arriere", "Télécom. arrière",
                           Bits(kFeatureByte1C, 0x03)},
                          Byte(&F::rearRemoteControl), {Utf8(RearRemoteControlItems()), 1, 1, 3}));
  f.push_back(Flag(k + "sauvegarde_ram", "Sauvegarde RAM", kFeatureByte1C, 2, &F::ramSave));
  // This mode is coded on bit 3 of two separate bytes. Both masks are joined so that a change in
  // either byte counts as belonging to this field.
  f.push_back(ChoiceField({k + "marche_arret", "Marche/arret",
                           Joined({Bits(kFeatureByte21, 0x08), Bits(kFeatureByte1C, 0x08)})},
                          Byte(&F::onOffMode), {Utf8(OnOffModeItems()), 1, 1, 3}));
  f.push_back(Flag(k + "surpassement_porteuse", "Surpassement porteuse", kFeatureByte1C, 4,
                   &F::carrierOverride));
  f.push_back(Flag(k + "beep_pendant_sequences", "Beep pendant séquences", kFeatureByte1D, 7,
                   &F::beepDuringSequences));
  f.push_back(Flag(k + "mise_en_com_par_oc", "Mise en COM par OC", kFeatureByte1F, 0, &F::comByOc));
  f.push_back(Flag(k + "fin_de_com_par_touche_hp", "Fin de COM par touche HP", kFeatureByte1F, 2,
                   &F::endComByHpKey));
  f.push_back(Flag(k + "numerotation_ouverte", "Numérotation ouverte", kFeatureByte1F, 4,
                   &F::openNumbering));
  f.push_back(Flag(k + "mise_en_com_apres_sonnerie", "Mise en COM après sonnerie", kFeatureByte21,
                   4, &F::comAfterRinging));
  f.push_back(Flag(k + "rogerbip", "Rogerbip", kFeatureByte21, 7, &F::rogerBip));
  f.push_back(Flag(k + "gestion_touche_option_en_com", "Gestion touche OPTION en COM",
                   kFeatureByte1E, 2, &F::optionKeyInCom));
}

// Apart from the threshold, these settings all sit in the byte at kScanningFlagsIndex: bits 0, 1
// and 4 to 6 for the flags and bit 3 for the type. Bit 7 of the same byte is the scanning switch
// of the main screen.
void AddScanningScreen(std::vector<Field>& f) {
  using F = Functionalities;
  const std::string k = "scanning.";
  f.push_back(Flag(k + "double_veille", "Scrutation double veille", kScanningFlagsIndex, 0,
                   &F::dualWatchScan));
  f.push_back(Flag(k + "pause_double_veille", "Pause double veille", kScanningFlagsIndex, 1,
                   &F::dualWatchPause));
  f.push_back(Flag(k + "presence_mise_sous_tension", "Présence à la mise ss tension",
                   kScanningFlagsIndex, 4, &F::presentAtPowerOn));
  f.push_back(Flag(k + "reprise_fin_de_com", "Reprise scanning en fin de COM",
                   kScanningFlagsIndex, 6, &F::scanResumeAfterCom));
  f.push_back(Flag(k + "arret_par_alternat", "Arret du scanning par alternat",
                   kScanningFlagsIndex, 5, &F::scanStopByPtt));
  f.push_back(NumberField({k + "seuil_mdc", "Seuil MDC pour scanning", Bytes(kMdcThresholdIndex)},
                          Byte(&F::mdcThreshold), {48, 75, 1, ""}));
  // The type is a bool shown under two names taken by position, so ScanTypeItems must give at
  // least two items and their order decides which name goes with which state.
  const std::vector<std::string> types = Utf8(ScanTypeItems());
  f.push_back(TwoNamesField({k + "type", "Type de scanning", Bits(kScanningFlagsIndex, 0x08)},
                            [](RadioConfig& c) -> bool& {
                              return c.functionalities.scanTypeSelectiveCall;
                            },
                            types[0], types[1]));
}

// The keys of this screen have their own prefix, but its flags live in the same bytes as those of
// the main screen; a new flag needs a bit that neither uses.
void AddSecretsScreen(std::vector<Field>& f) {
  using F = Functionalities;
  const std::string k = "secrets.";
  f.push_back(Flag(k + "alternat_en_veille", "Autorisation alternat en veille", kFeatureByte1F, 1,
                   &F::pttInStandby));
  f.push_back(ChoiceField({k + "controle_ouverture_bf", "Contrôle ouv. BF",
                           Bits(kFeatureByte21, 0x03)},
                          Byte(&F::afControl), {Utf8(AfControlItems()), 1, 1, 3}));
  f.push_back(Flag(k + "fin_de_com_par_sequence", "Fin de COM par séquence reçue", kFeatureByte21,
                   2, &F::endComBySequence));
  f.push_back(Flag(k + "com_apres_appel_individuel", "COM après lanc. appel indiv.",
                   kFeatureByte21, 5, &F::comAfterIndividualCall));
  f.push_back(Flag(k + "retour_d_appel", "Retour d'appel", kFeatureByte1C, 5, &F::callBack));
  f.push_back(Flag(k + "decodage_obligatoire", "Décodage oblig. pour COM", kFeatureByte1D, 2,
                   &F::decodingRequiredForCom));
}

}  // namespace

void AddFunctionalities(std::vector<Field>& fields) {
  AddMainScreen(fields);
  AddScanningScreen(fields);
  AddSecretsScreen(fields);
}

}  // namespace px3::fields

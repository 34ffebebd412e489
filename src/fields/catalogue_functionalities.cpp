// "Fonctionnalités" with its scanning and secrets screens, and "Affichage".
#include <algorithm>

#include "fields/catalogue_parts.h"
#include "fields/field_kinds.h"
#include "image/codec_display.h"
#include "image/codec_functionalities.h"
#include "image/codec_selcall_options.h"
#include "platform/text/cp437.h"
#include "config/display_symbols.h"
#include "config/functionality_texts.h"

namespace px3::fields {
namespace {

std::vector<std::string> Utf8(const std::vector<std::string>& cp437) {
  std::vector<std::string> out;
  for (const std::string& item : cp437) out.push_back(Cp437ToUtf8(item));
  return out;
}

using FlagOf = bool Functionalities::*;

Field Flag(const std::string& key, const std::string& label, std::size_t index, int bit,
           FlagOf flag) {
  return YesNoField({key, label, Bits(index, static_cast<std::uint8_t>(1u << bit))},
                    [flag](RadioConfig& c) -> bool& { return c.functionalities.*flag; });
}

using ByteOf = std::uint8_t Functionalities::*;

Access<std::uint8_t> Byte(ByteOf field) {
  return [field](RadioConfig& c) -> std::uint8_t& { return c.functionalities.*field; };
}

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
  f.push_back(ChoiceField({k + "telecommande_arriere", "Télécom. arrière",
                           Bits(kFeatureByte1C, 0x03)},
                          Byte(&F::rearRemoteControl), {Utf8(RearRemoteControlItems()), 1, 1, 3}));
  f.push_back(Flag(k + "sauvegarde_ram", "Sauvegarde RAM", kFeatureByte1C, 2, &F::ramSave));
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
  const std::vector<std::string> types = Utf8(ScanTypeItems());
  f.push_back(TwoNamesField({k + "type", "Type de scanning", Bits(kScanningFlagsIndex, 0x08)},
                            [](RadioConfig& c) -> bool& {
                              return c.functionalities.scanTypeSelectiveCall;
                            },
                            types[0], types[1]));
}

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

// The symbol of a character shown in a layout, 0 for none.
std::uint8_t SymbolOfCharacter(char32_t c, const DisplayConfig& display) {
  for (int k = 1; k <= kDisplaySymbolCount; ++k)
    if (kCp437ToUnicode[static_cast<unsigned char>(SymbolOf(display, k).character)] == c)
      return static_cast<std::uint8_t>(k);
  return 0;
}

// The symbols a construction may place: the standard one builds with 1..9,
// the telephone one keeps those of the standard layout but the call code and
// adds 10 and 11.
bool Allowed(std::uint8_t symbol, bool standard) {
  if (standard) return symbol >= 1 && symbol <= kSymbolHorn;
  return symbol >= 1 && symbol != kSymbolCallCode;
}

// Each symbol but the space on one run of cells, as a construction lays them.
bool AsConstructed(const DisplayLayout& cells, bool standard) {
  for (int k = 1; k <= kDisplaySymbolCount; ++k) {
    const auto symbol = static_cast<std::uint8_t>(k);
    const auto first = std::find(cells.begin(), cells.end(), symbol);
    if (first == cells.end()) continue;
    if (!Allowed(symbol, standard)) return false;
    if (symbol == kSymbolSpace) continue;
    const auto last = std::find(cells.rbegin(), cells.rend(), symbol).base();
    if (std::any_of(first, last, [symbol](std::uint8_t s) { return s != symbol; })) return false;
  }
  return true;
}

std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    out.push_back(cp);
    i += len;
  }
  return out;
}

Field LayoutField(bool standard) {
  FieldBasics basics{standard ? "affichage.standard" : "affichage.telephone",
                 standard ? "Affichage standard" : "Aff. mode Tél.",
                 standard ? Bytes(kDisplayStartIndex, 4) : Bytes(kDisplayStartIndex + 4)};
  const auto layout = [standard](RadioConfig& c) -> DisplayLayout& {
    return standard ? c.display.standardDisplay : c.display.telephoneDisplay;
  };
  return MakeField(
      std::move(basics),
      standard ? "16 cases parmi  ↑CHARM↓K, chaque symbole d'un seul tenant"
               : "16 cases parmi  ↑CHRM↓KIa, chaque symbole d'un seul tenant",
      [=](const RadioConfig& c) {
        const DisplayLayout& cells = Read(Access<DisplayLayout>(layout), c);
        const FieldValue text =
            FieldValue::Text(Cp437ToUtf8(LayoutText(c.display, cells, kDisplayCells)));
        return AsConstructed(cells, standard) ? text : text.Raw();
      },
      [=](RadioConfig& c, const FieldValue& v) -> std::string {
        std::string text;
        if (auto problem = ExpectedText(v, text); !problem.empty()) return problem;
        const std::vector<char32_t> points = CodePoints(text);
        if (points.size() > kDisplayCells) return "16 cases au plus";
        DisplayLayout cells = DisplayConfig::FilledLayout();
        for (std::size_t i = 0; i < points.size(); ++i) {
          cells[i] = SymbolOfCharacter(points[i], c.display);
          if (cells[i] == 0) return "case " + std::to_string(i + 1) + " : symbole inconnu";
        }
        if (!v.raw && !AsConstructed(cells, standard))
          return "symbole interdit dans cet affichage, ou en plusieurs morceaux";
        layout(c) = cells;
        return {};
      });
}

// The length of a symbol the variable tones of a sequence give; for "A"
// and "R" also the abbreviated numbers' count of call or relay digits.
Field SymbolLengthField(const std::string& key, const std::string& label, int symbol,
                        std::size_t index) {
  return NumberField({key, label, Bytes(index)},
                     [symbol](RadioConfig& c) -> std::uint8_t& {
                       return SymbolOf(c.display, symbol).length;
                     },
                     {0, 5, 1, ""}, [symbol](RadioConfig& c, std::uint8_t length) {
                       SymbolOf(c.display, symbol).length = length;
                       SymbolOf(c.display, symbol).mandatory = length != 0;
                       for (AbbreviatedNumber& a : c.selcall.abbreviatedNumbers) {
                         if (symbol == kSymbolCallCode) a.callVariableCount = length;
                         if (symbol == kSymbolRelayCode) a.relayVariableCount = length;
                       }
                     });
}

}  // namespace

void AddFunctionalities(std::vector<Field>& fields) {
  AddMainScreen(fields);
  AddScanningScreen(fields);
  AddSecretsScreen(fields);
}

void AddDisplay(std::vector<Field>& fields) {
  fields.push_back(LayoutField(true));
  fields.push_back(LayoutField(false));
  fields.push_back(NumberField({"affichage.nombre_de_c", "Nombre de C",
                                Bytes(kDisplayLengthIndex)},
                               [](RadioConfig& c) -> std::uint8_t& {
                                 return SymbolOf(c.display, kSymbolChannel).length;
                               },
                               {0, 2, 1, ""}));
  fields.push_back(SymbolLengthField("affichage.longueur_code_appel",
                                     "Longueur du code appel (A)", kSymbolCallCode,
                                     kDisplayLengthIndex + 1));
  fields.push_back(SymbolLengthField("affichage.longueur_code_relais",
                                     "Longueur du code relais (R)", kSymbolRelayCode,
                                     kDisplayLengthIndex + 2));
  fields.push_back(SymbolLengthField("affichage.longueur_numero_abonne",
                                     "Longueur du numéro abonné (a)", kSymbolSubscriber,
                                     kDisplayLengthIndex + 3));
}

}  // namespace px3::fields

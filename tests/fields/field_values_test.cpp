// Fields set by key as the screens would set them, and the values they show.
#include <gtest/gtest.h>

#include "fields/field_catalogue.h"
#include "fields_fixture.h"

namespace px3::fields {
namespace {

// Decodes the shipped image anew at every call, so a test may change its copy freely. Expected
// values that no case types, such as the three durations of 100 left after "[70, 70]", come from
// that image.
RadioConfig Factory() {
  RadioConfig config;
  DecodeImage(testing::FactoryImage(), config);
  return config;
}

// A case fills either shown or refusal. An empty shown is what sends it down the refusal path.
struct Case {
  std::string key;
  std::string typed;    // as after KEY= on the command line
  std::string shown;    // what get prints afterwards; empty when refused
  std::string refusal;  // part of the reason when refused
};

// Several cases sit on both sides of a limit. 156,50625 is taken but 156,50001 is off the grid;
// 156,52500000 passes because its extra decimals are zeros, while 156,5250001 has too many. A
// power of 7 is refused as typed, yet { brut = 7 } is stored raw and shown raw. "[70, 70]"
// replaces the first two of five durations and keeps the rest.
TEST(FieldValues, TypedValuesAreTakenOrRefusedAsTheScreensDo) {
  const std::vector<Case> cases = {
      {"divers.type_de_poste", "ri450", "RI450", ""},
      {"divers.type_de_poste", "PX 450", "", "VE40, VU80, ZA160 ou RI450"},
      {"divers.code_d_acces", "12345678", "12345678", ""},
      {"divers.code_d_acces", "1234567", "", "8 chiffres"},
      {"canal.03.emission", "156.525", "156,52500", ""},
      {"canal.03.emission", "156,50625", "156,50625", ""},
      {"canal.03.emission", "220", "", "hors de la bande"},
      {"canal.03.emission", "156.5.2", "", "un seul séparateur"},
      {"canal.03.emission", "156,50001", "", "grille"},
      {"canal.03.emission", "156,5250001", "", "5 décimales"},
      {"canal.03.emission", "156,52500000", "156,52500", ""},
      {"canal.03.ctcss_emission", "37", "37", ""},
      {"canal.03.ctcss_emission", "38", "", "hors limites"},
      {"canal.03.ctcss_emission", "NON", "non", ""},
      {"canal.03.puissance", "25w", "25 W", ""},
      {"canal.03.puissance", "7", "", "2,5 W, 5 W, 10 W ou 25 W"},
      {"canal.03.puissance", "{ brut = 7 }", "{ brut = 7 }", ""},
      {"canal.03.numerotation_ouverte", "dtmf", "DTMF", ""},
      {"option.appel_de_groupe", "OUI", "oui", ""},
      {"option.tempo_emission_appel", "2550", "2550", ""},
      {"option.tempo_emission_appel", "2555", "", "multiple de 10"},
      {"option.tempo_emission_appel", "0", "", "hors limites : de 10 ms à 2550 ms"},
      {"option.tonalite_de_groupe", "e", "E", ""},
      {"option.tonalite_de_groupe", "F", "", "un ton"},
      {"scanning.seuil_mdc", "47", "", "de 48 à 75"},
      {"intersequence.1", "170", "", "de 180 ms à 2000 ms"},
      {"sequence.identite.tons", "12ab", "12AB", ""},
      {"sequence.identite.tons", "123456", "", "au plus 5"},
      {"sequence.identite.standard", "zvei1", "ZVEI 1", ""},
      {"sequence.etat.variables", "[4, 5]", "[4, 5]", ""},
      {"sequence.relais.variables", "[4]", "", "la séquence a 3 tons"},
      {"sequence.identite.durees", "[70, 70]", "[70, 70, 100, 100, 100]", ""},
      {"suite.appel_standard.sequences", "[\"relais+2\", \"appel\"]", "[\"relais+2\", \"appel\"]", ""},
      {"suite.appel_standard.sequences", "[\"appel+1\"]", "", "pas d'interséquence après"},
      {"suite.appel_standard.sequences",
       "[\"appel+1\", \"appel+1\", \"appel+1\", \"appel\"]", "", "plus de 20"},
      {"retour_d_appel.emission", "speciale_2", "speciale_2", ""},
      {"retour_d_appel.emission", "flotte", "", "flotte ne peut"},
      {"numero_abrege.1.appel", "123", "123", ""},
      {"numero_abrege.1.appel", "12", "", "3 chiffres attendus"},
      {"numero_abrege.1.relais", "A", "", "chiffres de 0 à 9"},
      {"numero_abrege.1.canal", "aucun", "aucun", ""},
      {"numero_abrege.1.canal", "0", "", "hors limites"},
      {"affichage.standard", "MMMHK", "MMMHK", ""},
      {"affichage.standard", "MHMMK", "", "plusieurs morceaux"},
      {"affichage.standard", "MMMHKI", "", "interdit"},
      {"affichage.nombre_de_c", "3", "", "de 0 à 2"},
  };
  for (const Case& c : cases) {
    // A new configuration for each case: a radio type set by an earlier one would move the band
    // that later frequencies are checked against.
    RadioConfig config = Factory();
    const Field* f = FindField(c.key);
    ASSERT_NE(f, nullptr) << c.key;
    const auto value = ParsePlainText(c.typed);
    // Keeps a text that does not parse apart from a value that set refuses.
    ASSERT_TRUE(value) << c.typed;
    // set answers with an empty string when it took the value, otherwise with the reason in
    // French.
    const std::string problem = f->set(config, *value);
    if (c.shown.empty()) {
      // A value taken by mistake fails here too, since the refusal text cannot be found in an
      // empty answer.
      EXPECT_NE(problem.find(c.refusal), std::string::npos) << c.key << "=" << c.typed << " -> " << problem;
    } else {
      EXPECT_EQ(problem, "") << c.key << "=" << c.typed;
      std::string shown = PlainText(f->get(config));
      // This value is shown with blanks after it, which are cut before comparing. For a text of
      // blanks alone, npos + 1 wraps to 0 and the whole text is erased.
      if (c.key == "affichage.standard") shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown, c.shown) << c.key << "=" << c.typed;
    }
  }
}

// One configuration goes through all the steps, so their order counts: the flags cleared by the
// shorter call sequence are those set two steps before.
TEST(FieldValues, TheScreensSideEffectsComeWithTheField) {
  RadioConfig config = Factory();
  // "non" to the transfer makes its sequence 00000 without variable tone.
  config.toneSequences.sequences[kTransferSequence - 1].variableTones[0] = true;
  // The flag raised by hand just above gives the "[]" below its meaning; without it the list might
  // have been empty from the start.
  ASSERT_EQ(FindField("option.transfert_autorise")->set(config, FieldValue::Text("non")), "");
  EXPECT_EQ(PlainText(FindField("sequence.transfert.tons")->get(config)), "00000");
  EXPECT_EQ(PlainText(FindField("sequence.transfert.variables")->get(config)), "[]");
  // The call sequence's variable tones are the length of "A" and the count
  // of the abbreviated numbers' call digits.
  ASSERT_EQ(FindField("sequence.appel.variables")->set(config, *ParsePlainText("[4, 5]")), "");
  // [4, 5] names two variable tones, so the length and the count both become 2. The count is read
  // from entry 8, which no key here addresses, to show that the change spreads to the abbreviated
  // numbers.
  EXPECT_EQ(PlainText(FindField("affichage.longueur_code_appel")->get(config)), "2");
  EXPECT_EQ(config.selcall.abbreviatedNumbers[8].callVariableCount, 2);
  // Fewer tones clear the flags past them.
  ASSERT_EQ(FindField("sequence.appel.tons")->set(config, FieldValue::Text("2")), "");
  // The sequence "2" has one tone, so the flags on tones 4 and 5 lie past its end.
  EXPECT_EQ(PlainText(FindField("sequence.appel.variables")->get(config)), "[]");
  // The type gives the band the frequencies are checked against.
  ASSERT_EQ(FindField("divers.type_de_poste")->set(config, FieldValue::Text("VE40")), "");
  // 156,525 is a frequency the factory type takes on channel 03; after the change to VE40 it is
  // refused with the new limits in the reason.
  EXPECT_NE(FindField("canal.01.emission")->set(config, FieldValue::Text("156,525")).find("de 30 à 45"),
            std::string::npos);
}

}  // namespace
}  // namespace px3::fields

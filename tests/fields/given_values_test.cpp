// Values given by key: each stored as given once saved and loaded again, or
// the whole refused with nothing changed.
#include "fields/given_values.h"

#include <gtest/gtest.h>

#include "fields/field_catalogue.h"
#include "fields_fixture.h"

namespace px3::fields {
namespace {

using Typed = std::vector<std::pair<std::string, std::string>>;

// Turns typed texts into the form ApplyGivenValues takes. A text that ParsePlainText refuses fails
// the test through EXPECT but does not stop it: a default FieldValue takes its place, so the list
// keeps one entry for each typed pair.
std::vector<GivenValue> Given(const Typed& typed) {
  std::vector<GivenValue> given;
  for (const auto& [key, text] : typed) {
    const auto value = ParsePlainText(text);
    EXPECT_TRUE(value) << text;
    given.push_back({key, value.value_or(FieldValue{}), 0, 0});
  }
  return given;
}

// Builds a new Configuration from the image bytes, so the text compared is what survives a save
// and a load, not what the edited configuration still holds in memory. The result of FindField is
// used unchecked, so the key must be one it finds.
std::string Read(const EepromImage& image, const std::string& key) {
  return PlainText(FindField(key)->get(Configuration(image).config()));
}

// One row of the table below. A row with a refusal is done once the refusal is checked, so its
// reads are not looked at.
struct Case {
  Typed typed;
  std::string refusal;  // part of the first problem's text; empty: taken
  Typed reads;          // once taken, saved and loaded: what get prints
};

// Runs one table of accepted and refused values through ApplyGivenValues. A refused row must leave
// the image equal to the one before the call, and an accepted row is read back from the saved
// image.
TEST(GivenValues, EachValueIsStoredAsGivenOrTheWholeIsRefused) {
  // The rows are independent, as each starts from the factory image. Accepted texts may read back
  // in another form: " 150,5 " loses its outer blanks and comes back with five decimals as
  // "150,50000", and a display of 12 characters is filled with blanks to 15.
  const std::vector<Case> cases = {
      // Frequencies make their channel present, as entering them does.
      {{{"canal.05.emission", "150,00625"}, {"canal.05.reception", "150,00625"}},
       "",
       {{"canal.05.present", "oui"}, {"canal.05.emission", "150,00625"}}},
      {{{"canal.05.reception", "150,00625"}},
       "",
       {{"canal.05.present", "oui"}, {"canal.05.emission", ""}, {"canal.05.reception", "150,00625"}}},
      {{{"canal.05.present", "oui"}}, "un canal présent a une fréquence", {}},
      {{{"canal.05.present", "non"}, {"canal.05.emission", "150,00625"}}, "donné absent", {}},
      // A channel that only receives.
      {{{"canal.01.emission", ""}}, "", {{"canal.01.emission", ""}, {"canal.01.reception", "156,52500"}}},
      {{{"canal.01.emission", ""}, {"canal.01.reception", ""}}, "", {{"canal.01.present", "non"}}},
      // Numbers as the screens take them.
      {{{"canal.01.emission", "150, 5"}}, "blanc dans le nombre", {}},
      {{{"canal.01.emission", "\"150,  625\""}}, "blanc dans le nombre", {}},
      {{{"canal.01.emission", "\"150,     \""}}, "blanc dans le nombre", {}},
      {{{"canal.01.emission", "150,006 25"}}, "blanc dans le nombre", {}},
      {{{"canal.01.emission", "150,"}}, "chiffres attendus après « , »", {}},
      {{{"canal.01.emission", " 150,5 "}}, "", {{"canal.01.emission", "150,50000"}}},
      {{{"fonctionnalites.tempo_anti_bavard", "1 5"}}, "blanc dans le nombre", {}},
      // The fleet sequence only with fleets.
      {{{"sequence.flotte.tons", "12345"}}, "les flottes ne sont pas en service", {}},
      {{{"sequence.flotte.standard", "ZVEI 2"}}, "les flottes ne sont pas en service", {}},
      {{{"option.flottes_dans_le_reseau", "oui"}}, "suit les tons de la séquence flotte", {}},
      {{{"sequence.flotte.tons", "12345"}, {"option.flottes_dans_le_reseau", "oui"}},
       "",
       {{"sequence.flotte.tons", "12345"}, {"option.flottes_dans_le_reseau", "oui"}}},
      // The transfer follows the transfer sequence's variable tones.
      {{{"option.transfert_autorise", "oui"}}, "suit les tons variables de la séquence de transfert", {}},
      {{{"option.transfert_autorise", "oui"}, {"sequence.transfert.variables", "[5]"}},
       "",
       {{"option.transfert_autorise", "oui"}}},
      // The display as its construction builds it.
      {{{"affichage.standard", "MM AAA R CCHK   "}}, "M occupe 3 cases, pas 2", {}},
      {{{"affichage.standard", "MMMAAAAR CCHK   "}}, "A occupe 3 cases", {}},
      {{{"affichage.standard", "MMMAAA R CCHKK  "}}, "K occupe 1 case, pas 2", {}},
      {{{"affichage.standard", "HK"}}, "symbole obligatoire absent : M", {}},
      {{{"affichage.standard", "MMMAAA R CCCHK"}}, "C sur 3 cases", {}},
      // With channels 1 to 9, "C" takes one cell or two, as the construction asks.
      {{{"affichage.standard", "MMMAAA R CHK"}}, "", {{"affichage.nombre_de_c", "1"}}},
      {{{"affichage.standard", "MMMAAA R CCH KI"}}, "interdit", {}},
      {{{"affichage.standard", "R MMMAAA CCHK"}}, "", {{"affichage.standard", "R MMMAAA CCHK   "}}},
      {{{"affichage.telephone", "MMMIaa R CCHK"}}, "", {{"affichage.telephone", "MMMIaa R CCHK   "}}},
      {{{"affichage.telephone", "MMMaaI R CCHK"}}, "", {{"affichage.telephone", "MMMaaI R CCHK   "}}},
      {{{"affichage.telephone", "MMMIa  R CCHK"}}, "a occupe 2 cases", {}},
      {{{"affichage.telephone", "MMMIaaRR CCHK"}}, "un espace, I ou a attendu", {}},
      {{{"affichage.telephone", "MM IaaR CCHK"}}, "case 3 : celle de l'affichage standard", {}},
      // Trains as the editor builds them.
      {{{"suite.appel_standard.sequences", "[\"flotte\"]"}}, "ne se met pas dans une suite", {}},
      // A key once.
      {{{"option.appel_general", "oui"}, {"option.appel_general", "non"}}, "clé donnée deux fois", {}},
      {{{"canal.3.present", "oui"}}, "clé inconnue", {}},
      // Given in any order, set in the menus' order.
      {{{"numero_abrege.1.appel", "12"}, {"sequence.appel.variables", "[4, 5]"}},
       "",
       {{"numero_abrege.1.appel", "12"}}},
  };
  const EepromImage factory = testing::FactoryImage();
  for (const Case& c : cases) {
    // A new configuration for each row, so a value accepted in one row cannot make the next one
    // pass or fail.
    Configuration configuration(factory);
    // Both sides of the comparison after a refusal come from Image(), so a difference can come
    // only from the call in between, not from the way the factory file was written.
    const EepromImage before = configuration.Image();
    const std::vector<ValueProblem> problems = ApplyGivenValues(Given(c.typed), configuration);
    // The label names the first pair alone, also where the row gives several; look the row up by
    // it.
    const std::string what = c.typed.front().first + "=" + c.typed.front().second;
    if (!c.refusal.empty()) {
      // This has to be an ASSERT, since front() on an empty list is undefined.
      ASSERT_FALSE(problems.empty()) << what;
      EXPECT_NE(problems.front().Describe().find(c.refusal), std::string::npos)
          << what << " -> " << problems.front().Describe();
      // The whole list is refused together: where option.appel_general is given as "oui" and then
      // "non", not even the first value may be stored.
      EXPECT_EQ(configuration.Image(), before) << what;
      continue;
    }
    // The message may call front(), because gtest evaluates it only when the assertion fails, and
    // then there is at least one problem.
    ASSERT_TRUE(problems.empty()) << what << " -> " << problems.front().Describe();
    for (const auto& [key, shown] : c.reads) EXPECT_EQ(Read(configuration.Image(), key), shown) << what;
  }
}

// Pins the whole message, where the table above looks for a part of it: the key, the value given
// ("oui"), the value it would be read back as ("non") and the rule that links the two.
TEST(GivenValues, AProblemNamesTheKeyTheValueAndTheReason) {
  Configuration configuration(testing::FactoryImage());
  const auto problems = ApplyGivenValues(Given({{"option.transfert_autorise", "oui"}}), configuration);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Describe(),
            "option.transfert_autorise = \"oui\" : serait relu \"non\" : suit les tons variables de "
            "la séquence de transfert (sequence.transfert.variables) : « oui » en demande un, « non » "
            "n'en admet aucun");
}

// With allProblems set, three wrong values give three problems. Their order is part of the check
// and is not the order given: divers.x, typed last, comes first, and the other two follow.
TEST(GivenValues, EveryProblemIsNamedWhenAsked) {
  Configuration configuration(testing::FactoryImage());
  const auto problems = ApplyGivenValues(
      Given({{"canal.01.emission", "300"}, {"option.appel_general", "peut-être"}, {"divers.x", "1"}}),
      configuration, {.allProblems = true});
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].key, "divers.x");
  EXPECT_EQ(problems[1].key, "canal.01.emission");
  EXPECT_EQ(problems[2].key, "option.appel_general");
}

}  // namespace
}  // namespace px3::fields

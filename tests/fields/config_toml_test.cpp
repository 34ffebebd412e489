// The configuration as TOML text: what an import of an export gives, and the
// texts an import refuses.
#include "fields/config_toml.h"
#include "fields/field_catalogue.h"

#include <gtest/gtest.h>

#include "fields_fixture.h"
#include "test_images.h"

namespace px3::fields {
namespace {

using testing::FactoryImage;
using testing::LoadedThenSaved;

// Checks the TOML form of an image in both directions. ExportText writes an image as text against
// a factory image, and ImportText builds an image from a text over the factory image, which
// supplies what the text leaves out. Round trips compare whole images, while handwritten texts
// check which line, key and reason a refusal gives. A result holds an image only when the text was
// taken, so this helper records a failure with the problem and returns an empty image, letting the
// caller's comparison go on.
EepromImage RoundTrip(const EepromImage& file) {
  const ImportResult result = ImportText(ExportText(file, FactoryImage()), FactoryImage());
  if (!result.image) ADD_FAILURE() << result.problem.Describe();
  return result.image.value_or(EepromImage{});
}

TEST(ConfigToml, TheFactoryFileComesBackByteForByte) {
  const EepromImage factory = FactoryImage();
  EXPECT_EQ(RoundTrip(factory), factory);
  // Nothing differs from the factory bits no field owns.
  EXPECT_EQ(ExportText(factory, factory).find("0x"), std::string::npos);
}

// The expected image is the file after loading and saving, not the raw file, so the text only has
// to carry what that path keeps.
TEST(ConfigToml, RandomImagesComeBackAsLoadingAndSavingThemGives) {
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    const EepromImage file = testing::RandomImage(seed);
    ASSERT_EQ(RoundTrip(file), LoadedThenSaved(file)) << "seed " << seed;
  }
}

TEST(ConfigToml, ImagesOfEveryByteValueComeBack) {
  // A step of 17 is 0x11, which gives the sixteen fill values 0x00, 0x11, 0x22 and so on up to
  // 0xFF.
  for (int value = 0; value < 256; value += 17) {
    const EepromImage file = testing::Filled(static_cast<std::uint8_t>(value));
    EXPECT_EQ(RoundTrip(file), LoadedThenSaved(file)) << value;
  }
}

}  // namespace
}  // namespace px3::fields

namespace px3::fields {
namespace {

using testing::FactoryImage;

// The factory export with one line replaced.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = ExportText(FactoryImage(), FactoryImage());
  // The first match is the one replaced, so the text searched for has to be specific enough to hit
  // the intended line.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Replacing at npos would throw, so after the recorded failure the text is returned unedited.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ConfigToml, AnEditedValueChangesItsBytesAndNothingElse) {
  const ImportResult result =
      ImportText(Edited("emission = \"165,21250\"", "emission = \"165,22500\""), FactoryImage());
  ASSERT_TRUE(result.image) << result.problem.Describe();
  EepromImage expected = FactoryImage();
  // Channel 3's transmit group: 1652 and 2500 in 10 Hz below 100 kHz.
  expected[0x175] = 0x06;
  // Words are stored high byte first: 1652 is 0x0674 and 2500 is 0x09C4. The group starts at 0x16D
  // + 4 * 2 = 0x175, four bytes for each channel before it.
  expected[0x176] = 0x74;
  expected[0x177] = 0x09;
  expected[0x178] = 0xC4;
  EXPECT_EQ(*result.image, expected);
}

TEST(ConfigToml, KeysLeftOutKeepTheFactoryValues) {
  const ImportResult result = ImportText("[option]\nappel_de_groupe = \"oui\"\n", FactoryImage());
  ASSERT_TRUE(result.image) << result.problem.Describe();
  EepromImage expected = FactoryImage();
  // A single bit is expected to change; the others in the byte keep their factory values.
  expected[0x01D] |= 0x02;
  EXPECT_EQ(*result.image, expected);
}

TEST(ConfigToml, FilesPxThreeSavesComeBackByteForByte) {
  // Files as the screens would save them after changing a few fields.
  const std::vector<std::vector<std::pair<std::string, FieldValue>>> edits = {
      {{"divers.type_de_poste", FieldValue::Text("VE40")},
       {"canal.01.emission", FieldValue::Text("31,00625")}},
      {{"option.flottes_dans_le_reseau", FieldValue::Text("oui")},
       {"sequence.flotte.tons", FieldValue::Text("21")}},
      {{"canal.02.present", FieldValue::Text("non")},
       {"fonctionnalites.telecommande_arriere", FieldValue::Text("Absence")}},
      {{"suite.emission_fin_com.sequences",
        FieldValue::List({FieldValue::Text("etat+2"), FieldValue::Text("speciale_1")})}},
  };
  for (const auto& edit : edits) {
    RadioConfig config;
    DecodeImage(FactoryImage(), config);
    // The edits are applied in order, which matters when one value is checked against another: a
    // frequency has to lie in the band of the set's type, so the type is set before channel 1's
    // frequency. An empty string from set means that the value was accepted.
    for (const auto& [key, value] : edit) ASSERT_EQ(FindField(key)->set(config, value), "") << key;
    // Encoding over the factory image gives the bits that no field owns their factory values,
    // which the import also starts from.
    EepromImage saved = FactoryImage();
    EncodeImage(config, saved);
    const ImportResult back = ImportText(ExportText(saved, FactoryImage()), FactoryImage());
    ASSERT_TRUE(back.image) << back.problem.Describe();
    EXPECT_EQ(*back.image, saved) << edit.front().first;
  }
}

TEST(ConfigToml, RefusedTextsNameTheLineTheKeyAndWhy) {
  struct Case {
    std::string text;
    int line;
    std::string key;
    std::string reason;
  };
  // A bad value or unknown key is named by its full dotted key, an unknown section by its own name
  // at the line of its header. A key given twice is reported at its second place, under its bare
  // name. Faults in the writing itself, such as a leading zero or an unclosed header, leave the
  // key empty.
  const std::vector<Case> cases = {
      {"[canal.03]\nemission = \"300\"\n", 2, "canal.03.emission", "hors de la bande"},
      {"[canal.03]\nemisson = \"165\"\n", 2, "canal.03.emisson", "clé inconnue"},
      {"[canal.19]\npresent = \"oui\"\n", 1, "canal.19", "section inconnue"},
      {"[option]\nappel_de_groupe = \"peut-être\"\n", 2, "option.appel_de_groupe", "oui ou non"},
      {"[fonctionnalites]\ncanal_preferentiel = 19\n", 2, "fonctionnalites.canal_preferentiel",
       "hors limites : de 1 à 18"},
      {"[option]\nappel_de_groupe = \"oui\"\nappel_de_groupe = \"non\"\n", 3, "appel_de_groupe",
       "clé définie deux fois"},
      {"[canal.03]\npresent = \"oui\"\n[canal.03]\n", 3, "canal.03", "clé définie deux fois"},
      {"[sequence.identite]\ntons = \"12F\"\n", 2, "sequence.identite.tons", "tons de 0 à 9"},
      {"[sequence.identite]\ndurees = [100, 5]\n", 2, "sequence.identite.durees", "par 10 ms"},
      {"[suite.appel_standard]\nsequences = [\"appel+1\", \"inconnue\"]\n", 2,
       "suite.appel_standard.sequences", "séquence inconnue"},
      {"[sans_champ]\n0x200 = 1\n", 2, "sans_champ.0x200", "index"},
      {"[sans_champ]\n0x000 = 256\n", 2, "sans_champ.0x000", "octet"},
      {"[divers]\ncode_d_acces = \"1234\"\n", 2, "divers.code_d_acces", "8 chiffres"},
      {"[divers]\ncode_d_acces = 01234567\n", 2, "", "zéro en tête"},
      {"[divers\n", 1, "", "syntaxe"},
  };
  for (const Case& c : cases) {
    const ImportResult result = ImportText(c.text, FactoryImage());
    EXPECT_FALSE(result.image) << c.text;
    EXPECT_EQ(result.problem.line, c.line) << c.text;
    EXPECT_EQ(result.problem.key, c.key) << c.text;
    // Only a part of the reason is looked for, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(result.problem.reason.find(c.reason), std::string::npos)
        << c.text << " -> " << result.problem.reason;
  }
}

TEST(ConfigToml, RawValuesPassTheDialogsLimitsButNotTheImages) {
  // A plain value has to be from 1 to 18, and 19 is refused above. The brut form lifts that limit,
  // so 25 is taken, but 256 does not fit in the byte that holds it.
  EXPECT_TRUE(ImportText("[fonctionnalites]\ncanal_preferentiel = { brut = 25 }\n", FactoryImage()).image);
  EXPECT_FALSE(ImportText("[fonctionnalites]\ncanal_preferentiel = { brut = 256 }\n", FactoryImage()).image);
}

}  // namespace
}  // namespace px3::fields

namespace px3::fields {
namespace {

using testing::FactoryImage;

TEST(ConfigToml, TextsRefusedBeforeTheyAreWalkedOrWithTheirTrueReason) {
  // Builds a dotted key of n parts, so a(3) is a.a.a.
  const auto a = [](int n) {
    std::string key = "a";
    for (int i = 1; i < n; ++i) key += ".a";
    return key;
  };
  struct Case {
    std::string text;
    int line;
    std::string reason;
  };
  // The limit of 16 levels holds for keys, section names and nested lists alike. In the last case
  // the section and the key have 12 parts each, 24 together, and the refusal must still be the
  // unknown section, not the depth. A quoted dotted key counts as the same key as the one under
  // its section.
  const std::vector<Case> cases = {
      {"[option]\n" + a(20000) + " = 1\n", 2, "plus de 16 niveaux"},
      {"[" + a(20000) + "]\n", 1, "plus de 16 niveaux"},
      {"x = " + std::string(100, '[') + "\n", 1, "plus de 16 niveaux"},
      {"[canal.03]\nemission = 165,22500\n", 2, "une valeur décimale s'écrit entre guillemets : \"165,22500\""},
      {"[canal.03]\nemission = \"165,225\npresent = \"oui\"\n", 2, "chaîne non fermée"},
      {"[canal.03]\nemission = \"165,225", 2, "chaîne non fermée"},
      {"[canal.03]\ndurees = [1, 2", 2, "liste non fermée"},
      {"[option]\nappel_general = oui\n", 2, "un texte s'écrit entre guillemets"},
      {"\"canal.03.present\" = \"oui\"\n[canal.03]\npresent = \"oui\"\n", 3, "clé définie deux fois"},
      {"[" + a(12) + "]\n" + a(12) + " = 1\n", 1, "section inconnue"},
  };
  for (const Case& c : cases) {
    const ImportResult result = ImportText(c.text, FactoryImage());
    // The longest texts run to some 40,000 characters, so messages show only their start.
    EXPECT_FALSE(result.image) << c.text.substr(0, 60);
    EXPECT_EQ(result.problem.line, c.line) << c.text.substr(0, 60);
    EXPECT_NE(result.problem.reason.find(c.reason), std::string::npos)
        << c.text.substr(0, 60) << " -> " << result.problem.reason;
  }
}

TEST(ConfigToml, TheLastSectionTakesOnlyTheBitsOfNoField) {
  // Gives the factory state of bit 0x04 as its key would write it. One case states this value by
  // key and flips the same bit in the raw byte with the exclusive or, and the text is still taken.
  const std::string ramSave = (FactoryImage()[0x01C] & 0x04) != 0 ? "oui" : "non";
  struct Case {
    std::string text;
    std::string refusal;  // empty: taken
  };
  const std::vector<Case> cases = {
      {"[sans_champ]\n0x0D9 = 200\n", "fonctionnalites.canal_preferentiel"},
      {"[sans_champ]\n0x008 = 0x31\n", "divers.code_d_acces"},
      // The lower words of an absent channel's frequencies belong to no field.
      {"[sans_champ]\n0x17F = 0x12\n", ""},
      // A byte shared with fields: their bits follow their keys when given.
      {"[fonctionnalites]\nsauvegarde_ram = \"" + ramSave + "\"\n[sans_champ]\n0x01C = " +
           std::to_string(FactoryImage()[0x01C] ^ 0x04) + "\n",
       ""},
      {"[sans_champ]\n0x01C = 0xFF\n", "donnez la valeur par sa clé"},
  };
  for (const Case& c : cases) {
    const ImportResult result = ImportText(c.text, FactoryImage());
    // An empty refusal means the text must be taken, so there is no problem to examine.
    if (c.refusal.empty()) {
      EXPECT_TRUE(result.image) << c.text << " -> " << result.problem.Describe();
      continue;
    }
    ASSERT_FALSE(result.image) << c.text;
    EXPECT_NE(result.problem.Describe().find(c.refusal), std::string::npos)
        << c.text << " -> " << result.problem.Describe();
  }
}

TEST(ConfigToml, AChannelThatOnlyReceivesExportsAnEmptyTransmitFrequencyAndComesBack) {
  // A present channel whose transmit group has no 100 kHz word, its lower
  // word whatever the set held.
  EepromImage file = FactoryImage();
  const std::size_t tx = 0x16D;  // channel 1
  // A 100 kHz word of 0xFFFF stands for no frequency. The receive group is left alone, which keeps
  // the channel present.
  file[tx] = file[tx + 1] = file[tx + 2] = file[tx + 3] = 0xFF;
  const std::string text = ExportText(file, FactoryImage());
  EXPECT_NE(text.find("emission = \"\"\n"), std::string::npos);
  // 65535 is 0xFFFF: the missing word must come out as an empty text and not as a raw pair.
  EXPECT_EQ(text.find("brut = [65535"), std::string::npos);
  EXPECT_EQ(RoundTrip(file), testing::LoadedThenSaved(file));
}

TEST(ConfigToml, EveryProblemOfATextIsNamedWithItsLineWhenAsked) {
  const std::string text =
      "[canal.03]\nemission = \"300\"\nnom = 1\n[option]\nappel_general = \"peut-être\"\n"
      "[sans_champ]\n0x0D9 = 200\n";
  const ImportResult result = ImportText(text, FactoryImage(), {.allProblems = true});
  ASSERT_FALSE(result.image);
  std::vector<int> lines;
  for (const ImportProblem& p : result.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(result.problem.line, 2);
}

TEST(ConfigToml, TheExportSaysWhereItComesFromAndTheImportReadsIt) {
  // 64 characters is the length of a SHA-256 written in hexadecimal.
  const std::string hash(64, 'a');
  const std::string text = ExportText(FactoryImage(), FactoryImage(), {"1.2.3", hash});
  // The left search sees only the text before the first section, so a version written further down
  // would make the two positions differ.
  EXPECT_EQ(text.substr(0, text.find("\n[")).find("px3 1.2.3"), text.find("px3 1.2.3"));
  const ImportResult result = ImportText(text, FactoryImage());
  ASSERT_TRUE(result.image) << result.problem.Describe();
  EXPECT_EQ(result.factorySha256, hash);
  // A text that does not say where it comes from is still taken, with an empty hash.
  EXPECT_EQ(ImportText("[option]\nappel_general = \"oui\"\n", FactoryImage()).factorySha256, "");
}

}  // namespace
}  // namespace px3::fields

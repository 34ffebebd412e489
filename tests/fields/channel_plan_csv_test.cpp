// The channel plan to and from a spreadsheet's table.
#include "fields/channel_plan_csv.h"

#include <gtest/gtest.h>

#include "fields/field_catalogue.h"
#include "fields_fixture.h"

namespace px3::fields {
namespace {

// Checks that a channel plan written as a table reaches the configuration, and that a faulty one
// is refused whole. The tests start from the factory image, hand a plan to ApplyChannelPlanCsv,
// then read fields back as text through the catalogue or encode the result to compare image bytes.
// An empty optional means that the plan was taken; otherwise the problem holds a line, a column
// and a reason.
RadioConfig Factory() {
  RadioConfig config;
  DecodeImage(testing::FactoryImage(), config);
  return config;
}

// The key must be one the catalogue knows, because the field found is dereferenced without a
// check.
std::string Get(const RadioConfig& config, const std::string& key) {
  return PlainText(FindField(key)->get(config));
}

TEST(ChannelPlanCsv, APlanExportedThenImportedChangesNothing) {
  RadioConfig config = Factory();
  const RadioConfig before = config;
  ASSERT_EQ(ApplyChannelPlanCsv(ChannelPlanCsv(config), config), std::nullopt);
  // Both configurations are encoded over the same factory bytes, so a difference can only come
  // from the configurations.
  EepromImage a = testing::FactoryImage(), b = a;
  EncodeImage(before, a);
  EncodeImage(config, b);
  EXPECT_EQ(a, b);
}

TEST(ChannelPlanCsv, ASpreadsheetsPlanWithDecimalCommasReplacesTheChannels) {
  RadioConfig config = Factory();
  // The byte order mark is a literal of its own because the C and a of Canal are hexadecimal
  // digits and would be read into the last escape. Capitals in the header, a decimal point and an
  // empty last cell must all be accepted.
  const std::string plan =
      "\xEF\xBB\xBF" "Canal;Emission;Reception;Puissance;CTCSS_emission\r\n"
      "1;156,525;\"156,5250\";25 W;12\r\n"
      "5;161.0125;161,0125;2,5 W;\r\n";
  ASSERT_EQ(ApplyChannelPlanCsv(plan, config), std::nullopt);
  EXPECT_EQ(Get(config, "canal.01.emission"), "156,52500");
  EXPECT_EQ(Get(config, "canal.01.puissance"), "25 W");
  EXPECT_EQ(Get(config, "canal.01.ctcss_emission"), "12");
  EXPECT_EQ(Get(config, "canal.05.present"), "oui");
  EXPECT_EQ(Get(config, "canal.05.emission"), "161,01250");
  // A channel without a row is absent; what a cell leaves out stays.
  EXPECT_EQ(Get(config, "canal.02.present"), "non");
  EXPECT_EQ(Get(config, "canal.01.scanning"), "oui");
}

TEST(ChannelPlanCsv, FaultsNameTheLineAndTheColumnAndChangeNothing) {
  struct Case {
    std::string plan;
    int line;
    int column;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"canal;emission\r\n1;156,525\r\n2;300\r\n", 3, 2, "hors de la bande"},
      {"canal;frequence\r\n1;156,525\r\n", 1, 2, "colonne inconnue"},
      {"emission;reception\r\n156,525;156,525\r\n", 1, 0, "colonne « canal »"},
      {"canal;emission;emission\r\n", 1, 3, "en double"},
      {"canal;emission\r\n19;156,525\r\n", 2, 1, "de 1 à 18"},
      {"canal;emission\r\n1;156,525\r\n1;156,525\r\n", 3, 1, "déjà donné"},
      {"canal,puissance\n1,\"3 W\"\n", 2, 2, "2,5 W, 5 W"},
  };
  for (const Case& c : cases) {
    RadioConfig config = Factory();
    const auto problem = ApplyChannelPlanCsv(c.plan, config);
    ASSERT_TRUE(problem) << c.plan;
    EXPECT_EQ(problem->line, c.line) << c.plan;
    EXPECT_EQ(problem->column, c.column) << c.plan;
    EXPECT_NE(problem->reason.find(c.reason), std::string::npos) << problem->Describe();
    // Only the first plan has a row for channel 2, so any other plan applied in spite of its fault
    // would have made it absent.
    EXPECT_EQ(Get(config, "canal.02.present"), "oui") << c.plan;
  }
}

}  // namespace
}  // namespace px3::fields

namespace px3::fields {
namespace {

TEST(ChannelPlanCsv, ASpreadsheetsTableWithAnEmptyRowAndANoteColumnIsTaken) {
  RadioConfig config = Factory();
  // Two columns have no name and the note stands in the second of them. The row of bare separators
  // has no channel number, yet it is not a fault.
  const std::string plan =
      "canal;present;emission;reception;puissance;;\r\n"
      "1;oui;156,525;156,525;25 W;;à vérifier\r\n"
      ";;;;;;\r\n"
      "3;;;161,0125;;;\r\n";
  ASSERT_EQ(ApplyChannelPlanCsv(plan, config), std::nullopt);
  EXPECT_EQ(Get(config, "canal.01.puissance"), "25 W");
  // A row makes its channel present by its frequencies: channel 3 only receives.
  EXPECT_EQ(Get(config, "canal.03.present"), "oui");
  EXPECT_EQ(Get(config, "canal.03.emission"), "");
  EXPECT_EQ(Get(config, "canal.03.reception"), "161,01250");
  EXPECT_EQ(Get(config, "canal.02.present"), "non");
}

TEST(ChannelPlanCsv, AChannelThatOnlyReceivesComesBackThroughItsTable) {
  Configuration only(testing::FactoryImage());
  // The receive frequency stays, so the channel is still present and its row starts with oui and
  // an empty transmit cell.
  ASSERT_EQ(FindField("canal.02.emission")->set(only.config(), FieldValue::Text("")), "");
  const std::string plan = ChannelPlanCsv(only.config());
  EXPECT_NE(plan.find("\r\n2;oui;;"), std::string::npos) << plan;
  Configuration other(testing::FactoryImage());
  ASSERT_EQ(ApplyChannelPlanCsv(plan, other), std::nullopt);
  EXPECT_EQ(other.Image(), only.Image());
}

TEST(ChannelPlanCsv, ValuesThatWouldNotBeKeptAreRefusedWithTheirCell) {
  // Cells that contradict each other are refused instead of one silently winning over the other.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"canal;present;emission;reception\r\n4;oui;;\r\n", "un canal présent a une fréquence"},
      {"canal;present;emission\r\n4;non;156,525\r\n", "donné absent"},
      {"canal;emission\r\n4;156, 525\r\n", "blanc dans le nombre"},
  };
  for (const auto& [plan, reason] : cases) {
    RadioConfig config = Factory();
    const auto problem = ApplyChannelPlanCsv(plan, config);
    ASSERT_TRUE(problem) << plan;
    EXPECT_EQ(problem->line, 2) << plan;
    EXPECT_NE(problem->reason.find(reason), std::string::npos) << problem->Describe();
  }
}

}  // namespace
}  // namespace px3::fields

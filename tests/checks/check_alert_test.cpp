// The alert of the consistency checks, as the EEPROM menu shows it before
// programming.
#include "checks/check_alert.h"

#include <gtest/gtest.h>

#include "tests/config/check_configs.h"
#include "platform/terminal/keys.h"
#include "ui_fixture.h"

namespace px3::testing {
namespace {

class CheckAlertTest : public UiFixture {};

TEST_F(CheckAlertTest, TheAlertShowsBothLinesUnderItsTitleAndClosesOnAKey) {
  RadioConfig config = ConsistentConfig();
  config.functionalities.comByOc = true;
  const std::string before = Screen();
  std::vector<std::string> shown;
  terminal.OnKeyWait([&] {
    if (!shown.empty()) return;
    for (int y : {11, 12, 13, 14}) shown.push_back(terminal.RowSlice(y, 4, 49));
    shown.push_back(terminal.Row(25));
  });
  terminal.Type(key::Enter);
  EXPECT_FALSE(RunConsistencyChecks(console, config));

  // Inner area columns 5 to 48, rows 12 and 13: as wide as the longer line.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NE(shown[0].find("erreur"), std::string::npos);
  EXPECT_EQ(shown[1], "║ conflit entre la mise en COM par OC et     ║");
  EXPECT_EQ(shown[2], "║ la fin de COM par reception d'une séquence ║");
  EXPECT_EQ(shown[3].substr(0, 3), "╚");
  EXPECT_NE(shown[4].find("Appuyez sur une touche"), std::string::npos);
  EXPECT_FALSE(terminal.sounds().empty());  // the beep
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(CheckAlertTest, PassingChecksShowNothing) {
  const std::string before = Screen();
  EXPECT_TRUE(RunConsistencyChecks(console, ConsistentConfig()));
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(terminal.sounds().empty());
}

}  // namespace
}  // namespace px3::testing

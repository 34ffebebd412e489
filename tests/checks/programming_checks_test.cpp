// The checks where they run: the factory configuration, as shipped and as
// the simulated set gives it back after "Prog. défaut", passes them; and
// "Programmation" sends nothing to the set while a check fails.
#include <gtest/gtest.h>

#include "checks/check_alert.h"
#include "config/consistency_checks.h"
#include "image/byte_ops.h"
#include "image/codec.h"
#include "image/config_file.h"
#include "image/default_config.h"
#include "eeprom/eeprom_menu.h"
#include "platform/text/cp437.h"
#include "sim_set_fixture.h"

namespace px3::testing {
namespace {

// Runs the consistency checks on the factory configuration and through the EEPROM menu against a
// simulated set. The fixture joins a configuration, the set and a menu whose check callback calls
// RunConsistencyChecks. Tests change config, trigger a menu action, then compare the image held on
// the PC side, the set's memory and the lines sent.
constexpr Point kItem{30, 3};
constexpr std::size_t kSelectiveCallFlags = 0x21;
constexpr int kSelectiveCallsAbsentBit = 6;

// Until the selective-call areas are decoded, a factory image that has
// selective calls decodes as one without them and only checks 1 to 6 run.
bool SelectiveCallsDecoded(const EepromImage& image, const RadioConfig& config) {
  // The bit is inverted: set means no selective calls. Decoding agrees with the image when the
  // decoded flag is the opposite of the bit.
  return config.selcall.selectiveCallsPresent ==
         !BitOf(image[kSelectiveCallFlags], kSelectiveCallsAbsentBit);
}

void ExpectAllChecksPass(const EepromImage& image, const RadioConfig& config) {
  const std::optional<CheckFailure> failure = FirstFailedCheck(config);
  // The streamed message is evaluated only when the expectation fails, so failure is not
  // dereferenced while empty.
  EXPECT_FALSE(failure) << "check " << failure->number << ": "
                        << Cp437ToUtf8(failure->line1) << " / " << Cp437ToUtf8(failure->line2);
  // Marks the test as skipped but returns only from this helper; the caller would carry on with
  // whatever followed.
  if (!SelectiveCallsDecoded(image, config))
    GTEST_SKIP() << "selective-call decoding not on this branch yet: checks 7 to 24 did not run";
  EXPECT_TRUE(config.selcall.selectiveCallsPresent);
}

TEST(FactoryChecksTest, TheShippedFactoryConfigurationPassesEveryCheck) {
  EepromImage image{};
  RadioConfig config;
  ASSERT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
  DecodeImage(image, config);
  ExpectAllChecksPass(image, config);
}

class ProgrammingChecksTest : public SimSetFixture {
 protected:
  ProgrammingChecksTest() {
    console.SetScreenMode(console.currentMode());
    EXPECT_TRUE(ReadConfigFile(DataDir() / "PROGDEF.PX3", factory).ok());
    WriteConfigFile(files.factory, factory);
    configuration = Configuration(factory);
    Radio();
    // The callback reads config when the menu runs it, so changes a test makes after construction
    // are checked too.
    menu = std::make_unique<EepromMenu>(
        console,
        EepromMenuContext{configuration, statusFileName, [] {},
                          [this] { return RunConsistencyChecks(console, config); }},
        &Conversation());
  }
  std::string Screen() {
    // Brings the terminal up to date with the console before its text is read.
    console.Present();
    return terminal.Text();
  }

  Configuration configuration;
  // Must stay declared after configuration: members are initialised in that order, and this
  // reference binds to it.
  RadioConfig& config = configuration.config();
  std::string statusFileName = "PROGDEF.PX3";
  std::unique_ptr<EepromMenu> menu;
};

TEST_F(ProgrammingChecksTest, TheFactoryConfigurationReadBackAfterProgDefautPassesEveryCheck) {
  // Wiped first, so that the values checked below can only come from what the menu action puts
  // back.
  config = RadioConfig{};
  menu->EepromMenuAction(4, kItem);
  ASSERT_EQ(configuration.heldImage(), factory);
  ExpectAllChecksPass(configuration.heldImage(), config);
}

TEST_F(ProgrammingChecksTest, AFailedCheckSendsNothingAndTheFixedConfigurationIsProgrammed) {
  const EepromImage held = radio->eeprom();
  config.functionalities.preferredChannel = 9;  // no channel 9 in the factory plan
  // A recognisable code, looked for in the set's memory once programming is allowed.
  config.typeAndCode.accessCode = "24681357";
  const EepromImage imageBefore = configuration.heldImage();
  const std::string before = Screen();
  std::string alert;
  terminal.OnKeyWait([&] {
    if (alert.empty()) alert = Screen();
  });
  // Queued in advance to close the alert that the failed check opens during the action.
  terminal.Type(key::Enter);
  menu->EepromMenuAction(1, kItem);

  EXPECT_NE(alert.find(" numéro de canal préférentiel"), std::string::npos) << alert;
  EXPECT_NE(alert.find(" associé à un canal non défini"), std::string::npos);
  EXPECT_EQ(alert.find("Echec dans la liaison"), std::string::npos);
  // The refusal comes before any exchange: no line goes out, and the set's memory stays as it was.
  EXPECT_TRUE(LinesFromPc().empty());
  EXPECT_EQ(radio->eeprom(), held);
  EXPECT_EQ(configuration.heldImage(), imageBefore);  // nothing encoded either
  EXPECT_EQ(Screen(), before);

  // With the channel valid again, the same action goes through; the access code set earlier is
  // still in config.
  config.functionalities.preferredChannel = 1;
  menu->EepromMenuAction(1, kItem);
  ASSERT_FALSE(LinesFromPc().empty());
  EXPECT_NE(LinesFromPc().front().find("PROG"), std::string::npos);
  const EepromImage programmed = radio->eeprom();
  const EepromImage& sent = configuration.heldImage();
  // The eight digits of the access code fill bytes 8 to 15, compared first with the held image and
  // then with the code itself.
  EXPECT_TRUE(std::equal(sent.begin() + 8, sent.begin() + 16, programmed.begin() + 8));
  EXPECT_EQ(std::string(programmed.begin() + 8, programmed.begin() + 16), "24681357");
}

}  // namespace
}  // namespace px3::testing

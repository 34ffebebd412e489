// Screen tests of the connection dialogue and the EEPROM menu's items, with
// the simulated radio on the virtual clock.
#include "eeprom/eeprom_menu.h"
#include "eeprom/transfer_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "image/codec.h"
#include "image/config_file.h"
#include "link/programmed_bytes.h"
#include "platform/text/cp437.h"
#include "sim_set_fixture.h"
#include "tui/menu.h"

namespace px3::testing {
namespace {

constexpr Point kItem{30, 3};  // the EEPROM menu's item position
constexpr Clock::Ms kLate = 100'000;  // after any exchange here has ended

class EepromMenuTest : public SimSetFixture {
 protected:
  EepromMenuTest() {
    console.SetScreenMode(console.currentMode());
    EXPECT_TRUE(ReadConfigFile(DataDir() / "PROGDEF.PX3", factory).ok());
    WriteConfigFile(files.factory, factory);
    configuration.Load(factory);
    Radio();
  }

  EepromMenu& Menu() {
    if (!menu)
      menu = std::make_unique<EepromMenu>(
          console,
          EepromMenuContext{configuration, statusFileName, [this] { ++statusShown; },
                            [this] { return checksPass; }, [this] { ++configurationKept; },
                            [this](const EepromImage& read) {
                              if (copyFails) return set::CopyKept{.problem = "lecteur non prêt"};
                              copies.push_back(read);
                              return set::CopyKept{.name = "copie"};
                            }},
          &Conversation());
    return *menu;
  }
  // The screen at a moment of the coming exchange.
  void CaptureAt(Clock::Ms when, std::string& screen) {
    clock.ScheduleAt(when, [this, &screen] {
      console.Present();
      screen = terminal.Text();
    });
  }
  // The alert that ends an item, read just before a key closes it.
  std::string AlertShown() { return alert; }
  void ExpectAlert() {
    CaptureAt(kLate, alert);
    terminal.TypeAt(kLate + 1, key::Enter);
  }
  std::string Screen() {
    console.Present();
    return terminal.Text();
  }

  // A byte of the image as held, as a file could bring it.
  void SetHeldByte(std::size_t index, std::uint8_t value) {
    EepromImage held = configuration.heldImage();
    held[index] = value;
    configuration = Configuration(held, config);
  }

  Configuration configuration;
  RadioConfig& config = configuration.config();
  std::string statusFileName = "PROGDEF.PX3";
  int statusShown = 0;
  bool checksPass = true;
  int configurationKept = 0;  // times the configuration was the set's
  std::vector<EepromImage> copies;   // the images kept after reads
  bool copyFails = false;            // a copy cannot be written
  std::unique_ptr<EepromMenu> menu;
  std::string alert;
};

bool Shows(const std::string& screen, std::string_view text) {
  return screen.find(text) != std::string::npos;
}

TEST_F(EepromMenuTest, TheConnectionDialogueWaitsForTheRadioAndEscClosesItSilently) {
  radio->AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kIdentification});
  const std::string before = Screen();
  std::string during;
  CaptureAt(2000, during);
  terminal.TypeAt(2500, key::Esc);
  EXPECT_FALSE(Menu().ConnectRadio(kItem.X - 4, kItem.Y));
  EXPECT_FALSE(menu->linkConnected());

  EXPECT_TRUE(Shows(during, "connexion"));
  const std::vector<std::string> lines = {"      Eteignez le poste", " Entrez en mode personnalisation",
                                          "  en composant la clef d'accès",
                                          "   Esc : abandon de la liaison"};
  for (const std::string& line : lines) EXPECT_TRUE(Shows(during, line)) << line;
  EXPECT_TRUE(Shows(during, "liaison avec la eeprom"));
  EXPECT_EQ(Screen(), before);  // closed, and no alert
}

// The screens stop an exchange on Esc alone: other keys typed meanwhile are
// taken and dropped.
TEST_F(EepromMenuTest, OnlyEscAmongTheKeysTypedStopsAnExchange) {
  radio->AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kIdentification});
  terminal.TypeAt(1000, Key::Plain('a'));
  terminal.TypeAt(1500, key::F1);
  terminal.TypeAt(2500, key::Esc);
  EXPECT_EQ(Conversation().Connect().result, set::Result::kStopped);
  EXPECT_GE(clock.Now(), 2500);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(EepromMenuTest, TheConnectionEndsWhenTheRadioAnswers) {
  EXPECT_TRUE(Menu().ConnectRadio(kItem.X - 4, kItem.Y));
  EXPECT_TRUE(menu->linkConnected());
}

TEST_F(EepromMenuTest, WithoutADeviceTheConnectionSaysWhyAndNamesTheDevice) {
  const std::string problems[] = {
      std::string("  port série absent : /dev/ttyS0"_cp),
      // Long: moved left to be shown whole.
      std::string("  port série interdit : /dev/ttyUSB0, il faut être du groupe dialout"_cp),
  };
  for (const std::string& problem : problems) {
    EepromMenu noDevice(console, {configuration, statusFileName, [] {}, [] { return true; }}, nullptr,
                        problem);
    alert.clear();
    CaptureAt(clock.Now() + kLate, alert);
    terminal.TypeAt(clock.Now() + kLate + 1, key::Enter);
    EXPECT_FALSE(noDevice.ConnectRadio(kItem.X - 4, kItem.Y));
    EXPECT_TRUE(Shows(alert, "erreur"));
    EXPECT_TRUE(Shows(alert, Cp437ToUtf8(problem))) << alert;
  }

  // Too long for one line: the hint on how to choose the port goes on a
  // second line instead of being cut off.
  const std::string tooLong =
      std::string("  port série interdit : /dev/ttyS0, il faut être du groupe root"_cp) +
      " (PX3_SERIAL choisit le port)";
  EepromMenu noDevice(console, {configuration, statusFileName, [] {}, [] { return true; }}, nullptr,
                      tooLong);
  alert.clear();
  CaptureAt(clock.Now() + kLate, alert);
  terminal.TypeAt(clock.Now() + kLate + 1, key::Enter);
  EXPECT_FALSE(noDevice.ConnectRadio(kItem.X - 4, kItem.Y));
  EXPECT_TRUE(Shows(alert, "  port série interdit : /dev/ttyS0, il faut être du groupe root")) << alert;
  EXPECT_TRUE(Shows(alert, "  (PX3_SERIAL choisit le port)")) << alert;
}

TEST_F(EepromMenuTest, ProgrammingSendsTheEditedConfiguration) {
  config.typeAndCode.accessCode = "12345678";
  const std::string before = Screen();
  std::string during;
  CaptureAt(3000, during);
  EXPECT_FALSE(Menu().EepromMenuAction(1, kItem));
  EXPECT_TRUE(Shows(during, " programmation en cours"));
  EXPECT_TRUE(Shows(during, "Esc : abandon de la programmation"));
  EXPECT_EQ(Screen(), before);

  EepromImage expected = factory;
  EncodeImage(config, expected);
  EXPECT_EQ(configuration.heldImage(), expected);
  EXPECT_TRUE(std::equal(expected.begin() + 8, expected.begin() + 16, radio->eeprom().begin() + 8));
  EXPECT_NE(expected, factory);
}

TEST_F(EepromMenuTest, FailedChecksSendNothing) {
  checksPass = false;
  Menu().EepromMenuAction(1, kItem);
  EXPECT_TRUE(LinesFromPc().empty());
}

TEST_F(EepromMenuTest, AReadReplacesTheConfigurationAndClearsTheFileName) {
  config.typeAndCode.accessCode = "87654321";
  Menu().EepromMenuAction(1, kItem);  // the radio now holds the edited code
  configuration.TakeRead(factory);
  std::string during;
  CaptureAt(clock.Now() + 500, during);
  Menu().EepromMenuAction(2, kItem);
  EXPECT_TRUE(Shows(during, " lecture en cours"));
  EXPECT_TRUE(Shows(during, "Esc : abandon de la lecture"));
  EXPECT_EQ(config.typeAndCode.accessCode, "87654321");
  EXPECT_EQ(configuration.heldImage(), radio->eeprom());
  EXPECT_EQ(statusFileName, "");
  EXPECT_EQ(statusShown, 1);
}

TEST_F(EepromMenuTest, AFailedOrAbandonedReadChangesNothing) {
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    std::string_view alertText;
  };
  const Case cases[] = {
      {"bad checksum", sim::Fault{sim::FaultKind::kBadChecksum, sim::LineKind::kReadRecord, 5},
       EepromMenu::kFailed},
      {"a record skipped", sim::Fault{sim::FaultKind::kSkippedRecord, sim::LineKind::kReadRecord, 5},
       EepromMenu::kFailed},
      {"an early end", sim::Fault{sim::FaultKind::kEarlyEnd, sim::LineKind::kReadRecord, 31},
       EepromMenu::kFailed},
      {"an end first", sim::Fault{sim::FaultKind::kEarlyEnd, sim::LineKind::kReadRecord, 1},
       EepromMenu::kFailed},
      {"a record at another address",
       sim::Fault{sim::FaultKind::kOutsideAddress, sim::LineKind::kReadRecord, 3, 0xB600},
       EepromMenu::kFailed},
      {"Esc", std::nullopt, EepromMenu::kAborted},
  };
  // The radio holds another access code (in its first records) than the PC.
  config.typeAndCode.accessCode = "87654321";
  Menu().EepromMenuAction(1, kItem);
  configuration.TakeRead(factory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio->ClearFaults();
    if (c.fault) radio->AddFault(*c.fault);
    const EepromImage before = configuration.heldImage();
    const std::string code = config.typeAndCode.accessCode;
    if (!c.fault) terminal.TypeAt(clock.Now() + 300, key::Esc);
    alert.clear();
    CaptureAt(clock.Now() + kLate, alert);
    terminal.TypeAt(clock.Now() + kLate + 1, key::Enter);
    Menu().EepromMenuAction(2, kItem);
    EXPECT_TRUE(Shows(alert, "erreur"));
    EXPECT_TRUE(Shows(alert, c.alertText));
    EXPECT_EQ(configuration.heldImage(), before);
    EXPECT_EQ(config.typeAndCode.accessCode, code);
    EXPECT_EQ(statusFileName, "PROGDEF.PX3");
    EXPECT_EQ(statusShown, 0);
    EXPECT_TRUE(copies.empty());
  }
}

TEST_F(EepromMenuTest, AFactoryProgrammingWhoseReadFallsShortKeepsNothing) {
  config.typeAndCode.accessCode = "11112222";
  Menu().EepromMenuAction(1, kItem);
  const EepromImage before = configuration.heldImage();
  const int kept = configurationKept;
  for (sim::FaultKind kind : {sim::FaultKind::kSkippedRecord, sim::FaultKind::kEarlyEnd}) {
    SCOPED_TRACE(static_cast<int>(kind));
    radio->ClearFaults();
    radio->AddFault({kind, sim::LineKind::kReadRecord, 2});
    alert.clear();
    CaptureAt(clock.Now() + kLate, alert);
    terminal.TypeAt(clock.Now() + kLate + 1, key::Enter);
    Menu().EepromMenuAction(4, kItem);
    EXPECT_TRUE(Shows(alert, EepromMenu::kFailed));
    EXPECT_EQ(configuration.heldImage(), before);
    EXPECT_EQ(config.typeAndCode.accessCode, "11112222");
    EXPECT_EQ(statusFileName, "PROGDEF.PX3");
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(configurationKept, kept);
  }
}

TEST_F(EepromMenuTest, VerificationAfterProgrammingSucceedsForTwoSeconds) {
  Menu().EepromMenuAction(1, kItem);
  const Clock::Ms start = clock.Now();
  std::string reading;
  std::string success;
  CaptureAt(start + 500, reading);
  // Reading back takes about 2.3 s; the success window stays 2 s after it.
  CaptureAt(start + 3300, success);
  Menu().EepromMenuAction(3, kItem);
  EXPECT_TRUE(Shows(reading, " Vérification en cours"));
  EXPECT_TRUE(Shows(reading, "Esc : abandon de la vérification"));
  EXPECT_TRUE(Shows(success, "  vérification réussie"));
  EXPECT_FALSE(Shows(Screen(), "réussie"));
  EXPECT_GE(clock.Now() - start, 4000);
  EXPECT_EQ(configuration.heldImage(), radio->eeprom());  // verification changes no image
}

TEST_F(EepromMenuTest, AVerificationSucceedsOnlyOnBytesThisReadBrought) {
  Menu().EepromMenuAction(1, kItem);
  Menu().EepromMenuAction(3, kItem);  // succeeds: the verify buffer now holds the image
  const std::uint8_t kept = configuration.heldImage()[20];
  SetHeldByte(20, static_cast<std::uint8_t>(~kept));
  Menu().EepromMenuAction(1, kItem);  // the set now holds another byte 20
  SetHeldByte(20, kept);
  // The next read leaves out its second record (indexes 16 to 31): bytes
  // missing are different, not a failure of the link.
  radio->AddFault({sim::FaultKind::kSkippedRecord, sim::LineKind::kReadRecord, 2});
  ExpectAlert();
  Menu().EepromMenuAction(3, kItem);
  EXPECT_TRUE(Shows(alert, " Mauvaise programmation  Recommencez"));
  EXPECT_FALSE(Shows(alert, "Echec"));
}

TEST_F(EepromMenuTest, AVerificationOfAnotherConfigurationFails) {
  Menu().EepromMenuAction(1, kItem);
  config.typeAndCode.accessCode = "00000000";
  ExpectAlert();
  Menu().EepromMenuAction(3, kItem);
  EXPECT_TRUE(Shows(alert, " Mauvaise programmation  Recommencez"));
}

TEST_F(EepromMenuTest, FactoryProgrammingBringsBackTheFactoryConfiguration) {
  config.typeAndCode.accessCode = "11112222";
  Menu().EepromMenuAction(1, kItem);
  std::string during;
  CaptureAt(clock.Now() + 300, during);
  Menu().EepromMenuAction(4, kItem);
  EXPECT_TRUE(Shows(during, " programmation en cours"));
  EXPECT_TRUE(Shows(during, "Veuillez patienter"));
  EXPECT_EQ(configuration.heldImage(), factory);
  EXPECT_EQ(statusFileName, "");
  RadioConfig expected;
  DecodeImage(factory, expected);
  EXPECT_EQ(config.typeAndCode.accessCode, expected.typeAndCode.accessCode);
}

TEST_F(EepromMenuTest, AFactoryRequestWithoutAnswerFails) {
  radio->AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kFactory});
  const EepromImage before = configuration.heldImage();
  ExpectAlert();
  Menu().EepromMenuAction(4, kItem);
  EXPECT_TRUE(Shows(alert, EepromMenu::kFailed));
  EXPECT_EQ(configuration.heldImage(), before);
}

TEST_F(EepromMenuTest, EachItemShowsItsProgressWindowBeforeTheExchangeStarts) {
  // What the terminal shows, not what the console holds: the exchanges
  // wait on the clock without reading keys, so nothing else presents the
  // window (the factory request waits up to ten seconds that way).
  struct Case {
    int item;
    std::string_view text;
    std::string_view hint;
  };
  const Case cases[] = {
      {1, " programmation en cours", "Esc : abandon de la programmation"},
      {2, " lecture en cours", "Esc : abandon de la lecture"},
      {3, " Vérification en cours", "Esc : abandon de la vérification"},
      {4, " programmation en cours", "Veuillez patienter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    std::string shown;
    clock.ScheduleAt(clock.Now() + 3, [&] { shown = terminal.Text(); });
    Menu().EepromMenuAction(c.item, kItem);
    EXPECT_TRUE(Shows(shown, c.text));
    EXPECT_TRUE(Shows(shown, c.hint));
  }
}

TEST_F(EepromMenuTest, TheMenuStaysOpenAfterEachItem) {
  terminal.Type({key::Down, key::Enter, key::Esc});  // "Lecture", then leave
  std::vector<int> chosen;
  PullDownMenu eepromMenu(console);
  eepromMenu.Init(
      kItem.X, kItem.Y,
      {"Programmation", "Lecture", std::string("Vérification"_cp), std::string("Prog. défaut"_cp)},
      [&](int item) {
        chosen.push_back(item);
        return Menu().EepromMenuAction(item, eepromMenu.ItemPosition());
      },
      [](int) {}, console.palette().menuColours);
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(LinesFromPc().front(), "S0LECTURE");
  EXPECT_EQ(statusFileName, "");
}

// The percentages shown in the bottom line of a progress frame, in order of
// the screens the terminal was given.
std::vector<int> PercentagesShown(const std::vector<std::string>& screens, int frameRow) {
  static const std::regex kPercent("═ (\\d+) % ═");
  std::vector<int> shown;
  for (const std::string& screen : screens) {
    std::size_t start = 0;
    for (int row = 1; row < frameRow; ++row) start = screen.find('\n', start) + 1;
    const std::string line = screen.substr(start, screen.find('\n', start) - start);
    std::smatch m;
    if (std::regex_search(line, m, kPercent)) {
      const int percent = std::stoi(m[1]);
      if (shown.empty() || shown.back() != percent) shown.push_back(percent);
    }
  }
  return shown;
}

TEST_F(EepromMenuTest, EveryTransferShowsItsProgressUpToAHundredPercent) {
  for (int item : {1, 2, 3, 4}) {
    SCOPED_TRACE(item);
    // What the terminal shows, every 10 ms of the item and at its end.
    std::vector<std::string> screens;
    bool sampling = true;
    std::function<void()> sample = [&] {
      if (!sampling) return;
      screens.push_back(terminal.Text());
      clock.ScheduleAfter(10, sample);
    };
    clock.ScheduleAfter(0, sample);
    const Clock::Ms start = clock.Now();
    Menu().EepromMenuAction(item, kItem);
    const Clock::Ms took = clock.Now() - start;
    sampling = false;
    screens.push_back(terminal.Text());
    // The progress window's frame ends one row below its one inner row.
    const std::vector<int> shown = PercentagesShown(screens, kItem.Y + 3);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // A few times a second at most.
    EXPECT_LE(static_cast<Clock::Ms>(shown.size()), took / TransferProgress::kInterval + 2);
    EXPECT_FALSE(Shows(Screen(), " % "));  // gone with its window
  }
}

// A set that stalls after seven records, the last of them reported too soon
// after the value drawn before: that last value is drawn all the same while
// the set says nothing more, rather than an older one.
TEST_F(EepromMenuTest, TheLastValueReportedIsShownWhenTheSetStalls) {
  constexpr int kRecords = 7;  // of 16 bytes each, from the image's first address
  std::size_t programmed = 0;
  for (std::uint32_t at = kImageBaseAddress; at < kImageBaseAddress + 16u * kRecords; ++at)
    programmed += IsProgrammedAddress(at) ? 1 : 0;
  radio->AddFault(
      {sim::FaultKind::kCtsDropSending, sim::LineKind::kReadRecord, kRecords + 1, 2, 60'000});
  std::string stalled;
  CaptureAt(30'000, stalled);
  terminal.TypeAt(31'000, key::Esc);
  ExpectAlert();
  Menu().EepromMenuAction(2, kItem);
  EXPECT_EQ(PercentagesShown({stalled}, kItem.Y + 3),
            std::vector<int>{TransferPercent(programmed, kProgrammedByteCount)})
      << stalled;
}

TEST_F(EepromMenuTest, AConfirmedProgrammingSaysSoForTwoSeconds) {
  const std::string before = Screen();
  Clock::Ms start = clock.Now();
  Menu().EepromMenuAction(1, kItem);  // the set answers "FIN" at once
  const Clock::Ms took = clock.Now() - start;
  EXPECT_EQ(configurationKept, 1);
  EXPECT_EQ(Screen(), before);
  // The same again, looked at a moment before its end and just before the
  // two seconds of the end.
  std::string shown;
  std::string records;
  start = clock.Now();
  CaptureAt(start + took - 100, shown);
  CaptureAt(start + took - 2100, records);
  Menu().EepromMenuAction(1, kItem);
  // In the verification's window: the inner area from c - 5 to c + 18.
  EXPECT_TRUE(Shows(shown, "║  programmation terminée║")) << shown;
  EXPECT_FALSE(Shows(shown, "en cours"));
  EXPECT_TRUE(Shows(records, " programmation en cours")) << records;
  EXPECT_EQ(configurationKept, 2);
}

TEST_F(EepromMenuTest, AProgrammingWhoseEndIsNotConfirmedAdvisesAVerification) {
  radio->AddFault({sim::FaultKind::kNoAnswer, sim::LineKind::kEndOfProgramming});
  ExpectAlert();
  Menu().EepromMenuAction(1, kItem);
  EXPECT_TRUE(Shows(alert, "erreur"));
  EXPECT_TRUE(Shows(alert, " Fin de programmation non confirmée  Vérification conseillée"));
  EXPECT_FALSE(Shows(alert, "Echec"));
  EXPECT_FALSE(Shows(alert, "terminée"));
  EXPECT_EQ(configurationKept, 0);  // the set may not hold the configuration
}

TEST_F(EepromMenuTest, EachCompleteReadIsKeptAndAFailedOneIsNot) {
  config.typeAndCode.accessCode = "13572468";
  Menu().EepromMenuAction(1, kItem);  // the set now holds something of its own
  configurationKept = 0;
  const EepromImage held = radio->eeprom();
  Menu().EepromMenuAction(2, kItem);  // Lecture
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0], held);
  EXPECT_EQ(configurationKept, 1);
  // Prog. défaut: what the set held first, then what it holds afterwards.
  Menu().EepromMenuAction(4, kItem);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[1], held);
  EXPECT_EQ(copies[2], factory);
  EXPECT_EQ(configurationKept, 2);

  radio->AddFault({sim::FaultKind::kBadChecksum, sim::LineKind::kReadRecord, 3});
  ExpectAlert();
  Menu().EepromMenuAction(2, kItem);
  EXPECT_EQ(copies.size(), 3u);
  EXPECT_EQ(configurationKept, 2);
  Menu().EepromMenuAction(3, kItem);  // a verification keeps nothing
  EXPECT_EQ(copies.size(), 3u);
}

TEST_F(EepromMenuTest, ProgDefautRestoresNothingWhenWhatTheSetHeldCannotBeKept) {
  config.typeAndCode.accessCode = "13572468";
  Menu().EepromMenuAction(1, kItem);
  const EepromImage held = radio->eeprom();
  const EepromImage imageBefore = configuration.heldImage();
  struct Case {
    const char* what;
    std::optional<sim::Fault> fault;
    bool copyFails;
    std::string_view alertText;
  };
  const Case cases[] = {
      {"the read fails", sim::Fault{sim::FaultKind::kBadChecksum, sim::LineKind::kReadRecord, 2},
       false, EepromMenu::kFailed},
      {"the copy cannot be written", std::nullopt, true, EepromMenu::kCopyNotKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    radio->ClearFaults();
    if (c.fault) radio->AddFault(*c.fault);
    copyFails = c.copyFails;
    alert.clear();
    CaptureAt(clock.Now() + kLate, alert);
    terminal.TypeAt(clock.Now() + kLate + 1, key::Enter);
    const std::size_t linesBefore = LinesFromPc().size();
    Menu().EepromMenuAction(4, kItem);
    EXPECT_TRUE(Shows(alert, c.alertText)) << alert;
    EXPECT_TRUE(Shows(alert, Cp437ToUtf8(EepromMenu::kNothingRestored))) << alert;
    const std::vector<std::string> lines = LinesFromPc();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(linesBefore), lines.end(), "S0PROGDEF"), 0);
    EXPECT_EQ(radio->eeprom(), held);
    EXPECT_EQ(configuration.heldImage(), imageBefore);
    EXPECT_EQ(statusFileName, "PROGDEF.PX3");
  }
}

}  // namespace
}  // namespace px3::testing

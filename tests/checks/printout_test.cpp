// "Impression" on the headless console: the serial number, the wait for a
// ready printer, and what a failing printer leaves behind.
#include "checks/printout.h"

#include <gtest/gtest.h>

#include "config/printout_text.h"
#include "fake_printer.h"
#include "image/codec.h"
#include "image/default_config.h"
#include "platform/text/cp437.h"
#include "scratch_dir.h"
#include "ui_fixture.h"

namespace px3::testing {
namespace {

// Runs PrintConfiguration on a headless console with a fake printer, and compares the outcome, the
// bytes received and the screen afterwards. The fixture loads the default configuration; each test
// then scripts the keys and the printer's behaviour before calling Print(), which runs the whole
// dialogue in one go. Screens that exist only during that call are caught by handlers on key waits
// or status reads, so these must be installed first.
class PrintoutTest : public UiFixture {
 protected:
  PrintoutTest() {
    // EXPECT rather than ASSERT, because ASSERT returns from the function with a value-less return
    // that a constructor does not accept in this form.
    EXPECT_EQ(ReadDefaultConfig(DataDir(), image), DefaultConfigStatus::kLoaded);
    DecodeImage(image, config);
  }
  PrintOutcome Print() {
    return PrintConfiguration(console, editor, printer, {image, config.display, "PROGDEF.PX3"});
  }
  std::string Expected(std::string_view serial) {
    // The expected text comes from the same formatter as the printout, so these tests check what
    // reaches the printer and not the layout itself.
    return PrintoutText(image, config.display, "PROGDEF.PX3", serial);
  }
  // The screen at the first key wait, as rows.
  void CaptureFirstWait() {
    terminal.OnKeyWait([this] {
      // Later waits find firstWait filled and leave it alone; a test that captures again has to
      // clear it first.
      if (firstWait.empty()) firstWait = terminal.Text();
    });
  }
  bool Shown(std::string_view text) const { return firstWait.find(text) != std::string::npos; }

  EepromImage image{};
  RadioConfig config;
  EditorState editor;
  FakePrinter printer;
  std::string firstWait;
};

TEST_F(PrintoutTest, TheSerialNumberWindowAsksForSixDigits) {
  const std::string before = Screen();
  CaptureFirstWait();
  // The refused Enter leaves the four digits in place, so 12 completes 004512. The sixth digit
  // ends the entry without another Enter.
  terminal.TypeText("0045");
  terminal.Type(key::Enter);  // refused: six digits are needed
  terminal.TypeText("12");
  EXPECT_EQ(Print(), PrintOutcome::kPrinted);

  EXPECT_TRUE(Shown("┌───────────────────────────────────┐"));
  EXPECT_TRUE(Shown("│Numéro de série :                  │"));
  EXPECT_TRUE(Shown("Esc : pas de numéro de série Entrez un nombre à 6 chiffres"));
  EXPECT_EQ(printer.received, Expected("004512"));
  EXPECT_EQ(Screen(), before);
}

TEST_F(PrintoutTest, EscGivesNoSerialNumberAndTheHeaderLeavesItsLineOut) {
  terminal.Type(key::Esc);
  EXPECT_EQ(Print(), PrintOutcome::kPrinted);
  EXPECT_EQ(printer.received, Expected(""));
  // The printer receives code page 437, so the text is converted before looking for an accented
  // word.
  EXPECT_EQ(Cp437ToUtf8(printer.received).find("série"), std::string::npos);
}

TEST_F(PrintoutTest, APrinterNotReadyIsWaitedForWithOneNotice) {
  // One answer for each status read: three refusals, then ready, which makes the four reads
  // checked below.
  printer.readiness = {false, false, false, true};
  const std::string before = Screen();
  terminal.Type(key::Esc);  // no serial number
  std::string notice;
  printer.onStatusRead = [&](int n) {
    // By the second read the first refusal has already put the notice on the screen.
    if (n == 2) notice = Screen();
  };
  EXPECT_EQ(Print(), PrintOutcome::kPrinted);

  EXPECT_NE(notice.find("             │           imprimante non prête          │"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Esc : abandon de l'impression"), std::string::npos);
  EXPECT_EQ(printer.statusReads, 4);
  EXPECT_EQ(printer.received, Expected(""));
  EXPECT_EQ(Screen(), before);
}

TEST_F(PrintoutTest, EscWhileThePrinterIsNotReadyPrintsNothing) {
  // The single answer has to serve for each of the three reads, so the printer never becomes
  // ready.
  printer.readiness = {false};
  const std::string before = Screen();
  terminal.Type(key::Esc);  // serial number
  printer.onStatusRead = [&](int n) {
    // The key is dated just after the third read, so it arrives during the wait that follows and
    // no fourth read takes place. Typed in advance, it would be taken too early.
    if (n == 3) terminal.TypeAt(clock.Now() + 1, key::Esc);  // abandon
  };
  EXPECT_EQ(Print(), PrintOutcome::kAbandoned);
  EXPECT_EQ(printer.starts, 0);
  EXPECT_TRUE(printer.received.empty());
  EXPECT_EQ(printer.statusReads, 3);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(PrintoutTest, OtherKeysDoNotAbandonTheWait) {
  printer.readiness = {false, false, false, false, true};
  terminal.Type(key::Esc);
  printer.onStatusRead = [&](int n) {
    if (n == 2) terminal.TypeAt(clock.Now() + 1, Key('x'));
  };
  EXPECT_EQ(Print(), PrintOutcome::kPrinted);
  EXPECT_EQ(printer.received, Expected(""));
}

// A printer that fails while printing is reported, and the program goes on.
TEST_F(PrintoutTest, APrinterFailingMidwayShowsAnAlertAndReturns) {
  struct Case {
    const char* what;
    void (*fail)(FakePrinter&);
  };
  const Case cases[] = {
      {"start", [](FakePrinter& p) { p.failStart = true; }},
      {"header", [](FakePrinter& p) { p.failAtWrite = 1; }},
      {"tables", [](FakePrinter& p) { p.failAtWrite = 2; }},
      {"finish", [](FakePrinter& p) { p.failFinish = true; }},
  };
  for (const Case& c : cases) {
    // A fresh printer clears the failure set by the case before, along with its counters and
    // received text.
    printer = FakePrinter{};
    c.fail(printer);
    const std::string before = Screen();
    const RadioConfig kept = config;
    firstWait.clear();
    terminal.Type(key::Esc);  // no serial number
    bool first = true;
    terminal.OnKeyWait([&] {
      // The first key wait is the serial number window; the next one is the alert, whose screen is
      // kept.
      if (first) first = false;
      else if (firstWait.empty()) firstWait = terminal.Text();
    });
    terminal.Type(key::Enter);  // closes the alert
    EXPECT_EQ(Print(), PrintOutcome::kFailed) << c.what;
    EXPECT_TRUE(Shown("erreur")) << c.what << "\n" << firstWait;
    EXPECT_TRUE(Shown("  erreur d'impression")) << c.what;
    EXPECT_TRUE(Shown(" Input/output error")) << c.what;
    EXPECT_TRUE(Shown("Appuyez sur une touche")) << c.what;
    // Holds even when the header was accepted and the second write failed: no partial printout
    // comes out.
    EXPECT_TRUE(printer.received.empty()) << c.what;
    EXPECT_EQ(Screen(), before) << c.what;
    EXPECT_EQ(config.display.standardDisplay, kept.display.standardDisplay);
  }
}

// A spooler that does not answer, when it is asked whether it takes jobs or
// when it is handed the printout: Esc ends the wait, other keys do not, and
// "impression abandonnée" says so; nothing is printed, the screen is back.
TEST_F(PrintoutTest, EscEndsAWaitForASpoolerThatDoesNotAnswer) {
  for (const bool atFinish : {false, true}) {
    SCOPED_TRACE(atFinish ? "handing the printout over" : "asking for readiness");
    printer = FakePrinter{};
    // Exactly one of the two hangs is set on each pass.
    printer.hangWhenAsked = !atFinish;
    printer.hangAtFinish = atFinish;
    const std::string before = Screen();
    terminal.Type(key::Esc);  // no serial number
    // The x comes a second before Esc and must change nothing; only the Esc at 6 seconds ends the
    // wait.
    terminal.TypeAt(clock.Now() + 5'000, Key('x'));
    terminal.TypeAt(clock.Now() + 6'000, key::Esc);
    std::string alert;
    // Overwritten at each key wait, so what remains is the last screen that waited for a key, the
    // alert.
    terminal.OnKeyWait([&] { alert = terminal.Text(); });
    terminal.Type(key::Enter);  // closes the alert
    EXPECT_EQ(Print(), PrintOutcome::kAbandoned);
    EXPECT_NE(alert.find("║  impression abandonnée ║"), std::string::npos) << alert;
    EXPECT_TRUE(printer.received.empty());
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(terminal.keysLeft(), 0u);
  }
}

TEST_F(PrintoutTest, APrinterSetUpWronglyIsSaidBeforeTheSerialNumberIsAsked) {
  // A refusal is a lasting setup error, not a printer to wait for, so neither a status read nor a
  // start may follow.
  printer.refusal = "PX3_PRINTER désigne un fichier : écrivez file:CHEMIN";
  CaptureFirstWait();
  terminal.Type(key::Enter);  // closes the alert
  EXPECT_EQ(Print(), PrintOutcome::kFailed);
  EXPECT_TRUE(Shown("  erreur d'impression")) << firstWait;
  EXPECT_TRUE(Shown(" PX3_PRINTER désigne un fichier : écrivez file:CHEMIN"));
  EXPECT_FALSE(Shown("Numéro de série"));
  EXPECT_EQ(printer.statusReads, 0);
  EXPECT_EQ(printer.starts, 0);
}

}  // namespace
}  // namespace px3::testing

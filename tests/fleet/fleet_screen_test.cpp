// The fleet's lines on a terminal and in a log: what the server or a
// journal tells from another thread comes above the ports' lines, and no
// outside text reaches the terminal with its control characters.
#include "fleet/fleet_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "fleet/local_queue.h"

namespace px3::fleet {
namespace {

TEST(FleetScreen, NoticesComeAboveThePortsLinesAndOutsideTextIsMadePrintable) {
  LocalFleetQueue queue({"100001", "100002"});
  std::ostringstream out, err, raw;
  FleetScreen screen({.out = out, .err = err, .rawErr = &raw, .terminal = true});
  screen.Follow({"sim:1", "/dev/tty\x1b[2J"}, queue);
  screen.Show({.port = 0, .stage = PortStage::kReading, .percent = 40});
  std::thread([&] { screen.Post("journal partagé injoignable : \x1b]0;titre\x07"); }).join();
  screen.Show({.port = 1, .stage = PortStage::kWaiting});
  screen.End();
  const std::string drawn = raw.str();
  EXPECT_EQ(drawn.find("\x1b]"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("\x1b[2J"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("/dev/tty?[2J"), std::string::npos) << drawn;
  // Three lines drawn, then moved over to write the notice in their place,
  // and drawn again below it.
  const std::size_t notice = drawn.find("px3 fleet program : journal partagé injoignable : ?]0;titre?");
  ASSERT_NE(notice, std::string::npos) << drawn;
  EXPECT_EQ(drawn.rfind("\x1b[3A\r\x1b[J", notice), drawn.find("\x1b[3A")) << drawn;
  EXPECT_NE(drawn.find("sim:1", notice), std::string::npos) << drawn;
  EXPECT_EQ(out.str() + err.str(), "");
}

TEST(FleetScreen, ALogGetsOnePlainLineForWhatIsSaidAndTheSummary) {
  LocalFleetQueue queue({"100001"});
  std::ostringstream out, err;
  FleetScreen screen({.out = out, .err = err, .terminal = false});
  screen.Follow({"sim:1"}, queue);
  screen.Show({.port = 0, .stage = PortStage::kProgramming, .percent = 10});
  screen.Post("serveur revenu");
  screen.Show({.port = 0, .stage = PortStage::kEnded, .said = "lot terminé"});
  screen.End();
  EXPECT_EQ(err.str(),
            "px3 fleet program : serveur revenu\n"
            "sim:1 : fin : lot terminé\n"
            "programmés 0 · à reprendre 0 · restants 1\n");
}

// The ports' lines take the terminal's whole width, so the serial to label
// a set with is never cut off a wide one; messages are cut between words
// within 80 columns (and the terminal's width, when narrower), in a log too.
TEST(FleetScreen, LinesFillTheTerminalAndMessagesAreCutToItsWidth) {
  const std::string said = "poste programmé et vérifié : étiquetez-le 100001";
  const std::string lost =
      "journal partagé perdu : host=/var/run/postgresql dbname=atelier user=banc : serveur "
      "injoignable ; les postes en cours s'achèvent sur ce banc, aucun nouveau numéro n'est "
      "pris jusqu'à son retour";
  struct Case {
    bool terminal;
    unsigned columns;
    bool labelWhole;       // the serial shown
    std::size_t widest;    // of the notice's lines
  };
  for (const Case& c : {Case{true, 132, true, 80}, Case{true, 60, false, 60},
                        Case{true, 0, false, 80}, Case{false, 0, true, 80}}) {
    SCOPED_TRACE(std::to_string(c.columns) + (c.terminal ? " terminal" : " log"));
    LocalFleetQueue queue({"100001"});
    std::ostringstream out, err, raw;
    FleetScreen screen({.out = out,
                        .err = err,
                        .rawErr = &raw,
                        .terminal = c.terminal,
                        .columns = [&c] { return c.columns; }});
    screen.Follow({"/dev/ttyUSB0"}, queue);
    screen.Post(lost);
    screen.Show({.port = 0, .stage = PortStage::kLeaving, .serial = "100001", .said = said});
    screen.End();
    const std::string text = c.terminal ? raw.str() : err.str();
    EXPECT_EQ(text.find("étiquetez-le 100001") != std::string::npos, c.labelWhole) << text;
    std::size_t widest = 0, columns = 0;
    bool inNotice = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 20, "px3 fleet program : ") == 0) inNotice = true;
      if (text[i] == '\n') {
        if (inNotice) widest = std::max(widest, columns);
        inNotice = i + 1 < text.size() && text.compare(i + 1, 6, "      ") == 0;
        columns = 0;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++columns;
      }
    }
    EXPECT_LE(widest, c.widest) << text;
    EXPECT_GT(widest, c.widest - 12) << text;
  }
}

}  // namespace
}  // namespace px3::fleet

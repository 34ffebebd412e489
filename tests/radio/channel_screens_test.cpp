/*
 * Runs the "Canaux" branch of the real configuration tree with scripted keys and checks the
 * channel menu, the field menu and their dialogs against the screen, the channel records and the
 * values derived from them. A test prepares config, queues its keys with Keys and SnapThen, and
 * calls Run, which returns once the channel menu has been left. Each snapshot shows the screen
 * just before its own SnapThen keys are typed. Config and snapshots both outlive a Run, so tests
 * with several runs either clear the snapshots or count on through them. Only the display area is
 * replaced, to record the channel symbol updates.
 */
#include "radio/channel_screens.h"

#include <gtest/gtest.h>

#include "empty_config_screens.h"

#include <string>
#include <vector>

#include "config_tree_fixture.h"
#include "image/band_table.h"
#include "image/codec.h"
#include "scratch_dir.h"
#include "area_ports/config_screens.h"

namespace px3 {
namespace {

using namespace testing;
namespace key = testing::key;

// Stands in for the display area, recording the channel symbol updates.
class RecordingDisplay : public EmptyConfigScreens {
 public:
  void SetChannelSymbol(int highest) override { symbolUpdates.push_back(highest); }
  std::vector<int> symbolUpdates;
};

// The configuration menu's "Canaux" item at (7, 4): the channel menu opens
// at (23, 3), channel k on row 2 + k, its presence question at (24, 2 + k),
// the field menu at (7, 8).
class ChannelScreensTest : public ConfigTreeFixture {
 protected:
  // Tests that set no type of their own work on this one, whose band the frequency hint gives as
  // 136 to 220 MHz.
  ChannelScreensTest() { SetType(kZA160); }

  ConfigScreens Screens() override {
    // The replaced entry is the fourth. The list is positional, so it has to follow the member
    // order of ConfigScreens.
    const ConfigScreens real = areas.screens();
    return {real.radioType,      real.channels,      real.functionalities, display,
            real.selectiveCalls, real.toneStandards, real.sequences,       real.trains};
  }

  void SetType(std::uint8_t type) {
    config.typeAndCode.radioType = type;
    // The band values are stored beside the type and are not derived again when radioType alone is
    // changed; the type four and five test relies on that.
    SetBandValues(type, config.typeAndCode);
  }
  // Channels count from 1 as on the screen, the array from 0.
  ChannelRecord& Channel(int n) { return config.channelPlan.channels[n - 1]; }
  // "Canaux" chosen in the configuration menu, until its menu is left.
  void Run() { OpenBranch(kChannels); }

  // Down to channel k of the channel menu and its presence question.
  static Script ToChannel(int k) {
    // Enter follows k - 1 Downs: channel 3 takes Down, Down, Enter. This holds only while the bar
    // is on channel 1, as it is when the menu has just opened.
    Script s;
    for (int i = 1; i < k; ++i) s.push_back(key::Down);
    return s + key::Enter;
  }
  // From the field menu back out of the channel menu.
  static Script LeaveAll() { return Script{key::Esc, key::Esc, key::Esc}; }

  // Columns 39 to 79 lie inside the window's frame at 38 and 80.
  std::string PanelLine(const Snapshot& s, int line) { return Trim(s.Slice(2 + line, 39, 79)); }
  std::string PresenceLine(const Snapshot& s, int i) { return Trim(s.Slice(2 + i, 48, 79)); }
  // Cuts trailing blanks only, since the leading ones show where the window's title is placed.
  static std::string Trim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  RecordingDisplay display;
  // Bound to a member of display, so it must stay declared after it.
  std::vector<int>& symbolUpdates = display.symbolUpdates;
};

TEST_F(ChannelScreensTest, MakingAChannelPresentAndTypingItsFrequency) {
  const std::string before = Screen();
  // Channel 3, "OUI", then "Fréquence émission" and a frequency.
  Keys(ToChannel(3));
  // The notes at the ends of these lines name the screen being recorded, not what the keys after
  // it do.
  SnapThen(Script{key::Enter});  // the presence question
  SnapThen(Script{key::Enter});  // the channel window and the field menu
  SnapThen(T("156,525") + key::Enter);  // the frequency dialog
  SnapThen(Script{key::Esc});            // the new frequency
  SnapThen(Script{key::Esc, key::Esc});  // the channel window closed
  Run();
  ASSERT_EQ(snapshots.size(), 5u);

  const Snapshot& question = snapshots[0];
  EXPECT_EQ(question.Slice(2, 47, 80), "╔════════════════════════════════╗");
  EXPECT_EQ(PresenceLine(question, 1), "Présence du canal n° 1 : non");
  EXPECT_EQ(PresenceLine(question, 18), "Présence du canal n°18 : non");
  EXPECT_EQ(question.Slice(3, 22, 31), "│Canal 01│");
  // The question opens level with its channel: row 2 + 3 for channel 3.
  EXPECT_EQ(question.Slice(5, 23, 27), "│OUI│");
  EXPECT_EQ(question.Slice(6, 23, 27), "│NON│");

  const Snapshot& fields = snapshots[1];
  EXPECT_EQ(fields.Slice(2, 38, 80), "╔═════════════════════════════════════════╗");
  const std::vector<std::string> window = {
      "               canal n°3",
      "Fréquence d'émission en Mhz   :",
      "Fréquence de réception en Mhz :",
      "Absence du CTCSS en émission.",
      "Absence du CTCSS en réception.",
      "Puissance d'émission          :",
      "Numérotation ouverte          : CCIR",
      "Présence du SHIFT QUARTZ      : non",
      "Présence du SCANNING          : non",
  };
  for (int line = 1; line <= 9; ++line)
    EXPECT_EQ(PanelLine(fields, line), window[line - 1]) << line;
  EXPECT_EQ(fields.Slice(8, 7, 26), "Fréquence émission  ");
  // Eight items fill rows 8 to 15, so the border comes on row 16.
  EXPECT_EQ(fields.Slice(15, 7, 26), "Scanning            ");
  EXPECT_EQ(fields.Slice(16, 6, 27), "└────────────────────┘");

  const Snapshot& entry = snapshots[2];
  EXPECT_EQ(entry.Slice(10, 5, 43), "│Nouvelle fréquence en Mhz :          │");
  EXPECT_EQ(entry.Hint(KeyAttribute()),
            "[Esc]: menu préc. [E]ntrez un nombre entre [136] et [220]");
  EXPECT_TRUE(entry.cursor.visible());

  const Snapshot& after = snapshots[3];
  EXPECT_EQ(PanelLine(after, 2), "Fréquence d'émission en Mhz   : 156,5250");
  // The dialog had covered part of the field menu; the same cells must read as they did before it
  // opened.
  EXPECT_EQ(after.Slice(10, 5, 43), snapshots[1].Slice(10, 5, 43)) << "the dialog closed";
  EXPECT_FALSE(after.cursor.visible());

  const Snapshot& back = snapshots[4];
  EXPECT_EQ(PresenceLine(back, 3), "Présence du canal n° 3 : oui");
  EXPECT_EQ(back.Slice(5, 23, 27), "│OUI│");

  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(Channel(3).present);
  // 156.525 MHz is split into 1565 steps of 100 kHz and a rest of 25 kHz, kept as 250 steps of 100
  // Hz.
  EXPECT_EQ(Channel(3).txHundredKHz, 1565);
  EXPECT_EQ(Channel(3).txRemainder, 250);
  EXPECT_EQ(Channel(3).rxHundredKHz, kNoFrequency);
  EXPECT_EQ(config.channelPlan.channelDigits, 1);
  EXPECT_EQ(symbolUpdates, std::vector<int>{3});

  EepromImage image{};
  EncodeImage(config, image);
  // Both words are stored high byte first: 0x061D is 1565, and 0x09C4 is 2500, the rest of 25 kHz
  // in steps of 10 Hz, ten times the record's 250.
  EXPECT_EQ(image[0x16D + 8], 0x06);
  EXPECT_EQ(image[0x16D + 9], 0x1D);
  EXPECT_EQ(image[0x16D + 10], 0x09);
  EXPECT_EQ(image[0x16D + 11], 0xC4);
}

TEST_F(ChannelScreensTest, FrequenciesOffTheBandOrTheGridAreAskedAgain) {
  struct Case {
    std::uint8_t type;
    const char* hint;
    Script refused;  // each ends with Enter
    const char* accepted;
    std::uint16_t hundredKHz, remainder;
  };
  const Case cases[] = {
      {kZA160, "[Esc]: menu préc. [E]ntrez un nombre entre [136] et [220]",
       T("220") + key::Enter + T("156.5.2") + key::Enter + T("156,505") + key::Enter,
       "136", 1360, 0},
      {kVE40, "[Esc]: menu préc. [E]ntrez un nombre entre [30] et [45]",
       T("31.0025") + key::Enter + T("31.00501"),  // eight characters end the entry
       "31.005", 310, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    snapshots.clear();
    // The count runs on through both cases, so only the difference belongs to this one.
    const int beepsBefore = Beeps();
    SetType(c.type);
    // Otherwise the second case would start with the 136 MHz that the first one stored.
    Channel(1) = ChannelRecord{};
    // Channel 1, "OUI", "Fréquence réception".
    Keys(ToChannel(1) + key::Enter + key::Down + key::Enter + c.refused);
    // The screen is recorded after the last refusal and before the accepted number, while the
    // dialog is still waiting.
    SnapThen(T(c.accepted) + key::Enter + LeaveAll());
    Run();
    ASSERT_EQ(snapshots.size(), 1u);
    const Snapshot& s = snapshots[0];
    EXPECT_EQ(s.Hint(KeyAttribute()), c.hint);
    EXPECT_EQ(s.Slice(11, 6, 42), "Nouvelle fréquence en Mhz :          ")
        << "each refusal clears the line and asks again";
    EXPECT_EQ(Beeps() - beepsBefore, c.type == kZA160 ? 3 : 2);
    EXPECT_EQ(Channel(1).rxHundredKHz, c.hundredKHz);
    EXPECT_EQ(Channel(1).rxRemainder, c.remainder);
    EXPECT_EQ(Channel(1).txHundredKHz, kNoFrequency);
  }
}

TEST_F(ChannelScreensTest, EscInTheFrequencyDialogKeepsTheStoredWord) {
  Channel(2).present = true;
  Channel(2).txHundredKHz = 1565;
  Channel(2).txRemainder = 62;
  // The rest of 6.25 kHz is 62.5 steps of 100 Hz, which txRemainder can hold only as 62; the word
  // in 10 Hz steps keeps it exactly as 625.
  Channel(2).txTenHzWord = 625;  // 156.50625 MHz as a file held it
  // The two digits are dropped by the first Esc, which closes only the dialog; LeaveAll then
  // closes the field menu, the question and the channel menu.
  Keys(ToChannel(2) + key::Enter + key::Enter + T("15") + key::Esc + LeaveAll());
  Run();
  EXPECT_EQ(Channel(2).txRemainder, 62);
  EXPECT_EQ(Channel(2).txTenHzWord, std::optional<std::uint16_t>(625));

  // A frequency typed replaces the group and its word.
  Keys(ToChannel(2) + key::Enter + key::Enter + T("156.5125") + LeaveAll());
  Run();
  // The rest of 12.5 kHz is 125 steps of 100 Hz. The number is eight characters long and ends the
  // entry by itself, so the script has no Enter; one more would open the dialog again.
  EXPECT_EQ(Channel(2).txRemainder, 125);
  EXPECT_FALSE(Channel(2).txTenHzWord.has_value());
}

TEST_F(ChannelScreensTest, NoFrequencyEntryAboveTypeFour) {
  for (const std::uint8_t type : {std::uint8_t{4}, std::uint8_t{5}}) {
    snapshots.clear();
    SetType(kRI450);
    config.typeAndCode.radioType = type;  // the band of RI450 stays
    Keys(ToChannel(1) + key::Enter + key::Enter);
    // Without a dialog the digits would go to the field menu, so type 5 gets only the three Esc.
    SnapThen(type == 4 ? T("440.0125") + LeaveAll() : LeaveAll());
    Run();
    ASSERT_EQ(snapshots.size(), 1u);
    const bool dialog =
        snapshots[0].Slice(10, 6, 42).find("Nouvelle fréquence") != std::string::npos;
    EXPECT_EQ(dialog, type == 4) << int(type);
  }
  // Type 5 ran last and has left the frequency entered under type 4 alone.
  EXPECT_EQ(Channel(1).txHundredKHz, 4400);
}

TEST_F(ChannelScreensTest, FieldMenuSetsCtcssPowerAndFlags) {
  // The receive tone and scanning start on, so that answering NON has something to clear.
  Channel(5).present = true;
  Channel(5).rxToneOn = true;
  Channel(5).rxToneNumber = 4;
  Channel(5).scanning = true;
  // In the field menu a letter moves to the next item that begins with it and opens it. The first
  // C therefore reaches the transmit tone and the second the receive tone, and the two S reach
  // "Shift quartz" and then "Scanning".
  Keys(ToChannel(5) + key::Enter);
  // "CTCSS émission": OUI and a number; 38 is refused.
  Keys(T("C") + key::Enter + T("38") + T("12"));
  // "CTCSS réception": NON.
  Keys(T("C") + key::Down + key::Enter);
  // "Puissance d'émission": "10  watts".
  Keys(T("P") + key::Down + key::Down + key::Enter);
  // "Num. ouverte DTMF" and "Shift quartz": OUI; "Scanning": NON.
  Keys(T("N") + key::Enter + T("S") + key::Enter + T("S") + key::Down + key::Enter);
  SnapThen(LeaveAll());
  Run();
  ASSERT_EQ(snapshots.size(), 1u);
  const Snapshot& s = snapshots[0];
  EXPECT_EQ(PanelLine(s, 4), "CTCSS en émission             : 12");
  EXPECT_EQ(PanelLine(s, 5), "Absence du CTCSS en réception.");
  EXPECT_EQ(PanelLine(s, 6), "Puissance d'émission          : 10 W");
  EXPECT_EQ(PanelLine(s, 7), "Numérotation ouverte          : DTMF");
  EXPECT_EQ(PanelLine(s, 8), "Présence du SHIFT QUARTZ      : oui");
  EXPECT_EQ(PanelLine(s, 9), "Présence du SCANNING          : non");
  // The one beep is for 38. The second digit ends a tone number, so 12 can follow it without any
  // Enter between them.
  EXPECT_EQ(Beeps(), 1);

  const ChannelRecord& c = Channel(5);
  EXPECT_TRUE(c.txToneOn);
  EXPECT_EQ(c.txToneNumber, 12);
  EXPECT_FALSE(c.rxToneOn);
  EXPECT_EQ(c.rxToneNumber, 4) << "the number stays in the record";
  // Two Downs choose the third line of the power list, and power holds that place counted from 1,
  // not the watts.
  EXPECT_EQ(c.power, 3);
  EXPECT_TRUE(c.openNumberingDtmf);
  EXPECT_TRUE(c.shiftQuartz);
  EXPECT_FALSE(c.scanning);
}

TEST_F(ChannelScreensTest, ChoicesLeftWithEscChangeNothing) {
  Channel(1).present = true;
  Channel(1).power = 2;
  Channel(1).txToneOn = true;
  Channel(1).txToneNumber = 7;
  Channel(1).shiftQuartz = true;
  // A copy, because Channel returns a reference to the record that the run may change.
  const ChannelRecord before = Channel(1);
  // CTCSS list, power list and yes/no left with Esc; the number dialog too.
  Keys(ToChannel(1) + key::Enter);
  Keys(T("C") + key::Esc + T("P") + key::Esc + T("S") + key::Esc);
  // OUI alone must not count as a change: the tone stays on with its number 7 until a new number
  // is entered.
  Keys(T("C") + key::Enter + key::Esc);  // OUI, then no number
  SnapThen(LeaveAll());
  Run();
  const Snapshot& s = snapshots.at(0);
  EXPECT_EQ(PanelLine(s, 4), "CTCSS en émission             : 7");
  EXPECT_EQ(PanelLine(s, 6), "Puissance d'émission          : 5 W");
  const ChannelRecord& c = Channel(1);
  EXPECT_EQ(c.txToneOn, before.txToneOn);
  EXPECT_EQ(c.txToneNumber, before.txToneNumber);
  EXPECT_EQ(c.power, before.power);
  EXPECT_EQ(c.shiftQuartz, before.shiftQuartz);
}

// With channels 3 and 10 present the number takes two digits. Removing 10 leaves 3 as the highest,
// so one digit; removing 3 leaves none, so zero digits, and the channel symbol stops being
// mandatory.
TEST_F(ChannelScreensTest, ChannelDigitsAndSymbolFollowTheHighestPresentChannel) {
  Channel(3).present = true;
  Channel(10).present = true;
  config.channelPlan.channelDigits = 2;
  // A reference, so the checks after each run read the current flag. Symbols are numbered from 1,
  // hence the index less one.
  const bool& channelSymbolMandatory = config.display.displaySymbols[kSymbolChannel - 1].mandatory;
  config.display.displaySymbols[kSymbolChannel - 1].mandatory = true;

  // "NON" for channel 10 closes its question.
  Keys(ToChannel(10) + key::Down + key::Enter);
  // One Esc is enough, since only the channel menu is still open.
  SnapThen(Script{key::Esc});
  Run();
  EXPECT_EQ(PresenceLine(snapshots.at(0), 10), "Présence du canal n°10 : non");
  EXPECT_EQ(PresenceLine(snapshots.at(0), 3), "Présence du canal n° 3 : oui");
  EXPECT_EQ(config.channelPlan.channelDigits, 1);
  EXPECT_TRUE(channelSymbolMandatory);

  Keys(ToChannel(3) + key::Down + key::Enter);
  SnapThen(Script{key::Esc});
  Run();
  // The snapshots were not cleared between the runs, so the second run's screen is at index 1.
  EXPECT_EQ(PresenceLine(snapshots.at(1), 3), "Présence du canal n° 3 : non");
  EXPECT_EQ(config.channelPlan.channelDigits, 0);
  EXPECT_FALSE(channelSymbolMandatory);
  EXPECT_EQ(symbolUpdates, (std::vector<int>{3, 0})) << "the tree hands them to the display";
}

TEST_F(ChannelScreensTest, AChannelWithOnlyAReceiveFrequencyShowsTheTransmitLabelAlone) {
  Channel(18).present = true;
  Channel(18).rxHundredKHz = 4400;
  // 440.0125 MHz: 4400 steps of 100 kHz and 125 of 100 Hz.
  Channel(18).rxRemainder = 125;
  Channel(18).txToneOn = true;  // on, without a number
  Keys(ToChannel(18));
  SnapThen(Script{key::Enter});
  SnapThen(LeaveAll());
  Run();
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0].Slice(20, 23, 27), "│OUI│") << "the question beside channel 18";
  const Snapshot& s = snapshots[1];
  EXPECT_EQ(PanelLine(s, 1), "               canal n°18");
  EXPECT_EQ(PanelLine(s, 2), "Fréquence d'émission en Mhz   :");
  EXPECT_EQ(PanelLine(s, 3), "Fréquence de réception en Mhz : 440,0125");
  // A tone that is on without a number shows its label with nothing behind it, which differs from
  // the "Absence du CTCSS" text of a tone that is off.
  EXPECT_EQ(PanelLine(s, 4), "CTCSS en émission             :");
  // The test set the channel only in the record; going through its question brings the digit count
  // to two, for 18.
  EXPECT_EQ(config.channelPlan.channelDigits, 2);
}

TEST_F(ChannelScreensTest, HelpOfTheChannelListsShowsTheirLines) {
  ScratchDir dir;
  std::string help;
  // Each line of the help file carries its own number, so the first line shown tells where in the
  // file the help was opened.
  for (int n = 1; n <= 1999; ++n) help += "ligne " + std::to_string(n) + "\r\n";
  dir.WriteFile("px3aide.hlp", help);

  struct Case {
    Script keys;  // up to the F1
    const char* firstLine;
    int escapes;  // the key that closes the help, then one per open list
  };
  const Script fieldMenu = ToChannel(1) + key::Enter;
  // A letter opens the item's list as well, so F1 right after it asks for the help of that list.
  // With an Esc between them the list is closed and F1 gives the help of the item under the bar.
  const Case cases[] = {
      {Script{key::Down, key::Down, key::F1}, "ligne 1231", 2},
      {fieldMenu + key::F1, "ligne 1241", 4},
      {fieldMenu + key::Down + key::Down + key::Down + key::F1, "ligne 1251", 4},
      {fieldMenu + T("P") + key::F1, "ligne 1291", 5},
      {fieldMenu + T("N") + key::Esc + key::F1, "ligne 1911", 4},
      {fieldMenu + T("S") + key::Esc + T("S") + key::Esc + key::F1, "ligne 1281", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    snapshots.clear();
    Keys(c.keys);
    // The parentheses make a script of that many Esc. From the field menu it takes four: help,
    // field menu, question and channel menu.
    SnapThen(Script(static_cast<std::size_t>(c.escapes), key::Esc));
    Run();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(Trim(snapshots[0].Slice(8, 20, 64)), c.firstLine);
  }
}

}  // namespace
}  // namespace px3

/*
 * Edits one channel's record in the configuration in place and redraws the channel window as its
 * fields change. ChannelPresenceAction leads in: it stores the presence, rewrites the list and,
 * for "OUI", opens the window and runs the field menu. FieldAction then hands a reference to the
 * chosen field to the matching question. There is no separate commit, so an accepted value is in
 * config_ at once. The channel number is a reference to a value kept outside this class, read
 * again at each lookup.
 */
#include "radio/channel_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "platform/text/cp437.h"
#include "radio/channel_help_topics.h"
#include "config/channel_texts.h"
#include "config/display_symbols.h"
#include "config/frequency.h"
#include "radio/frequency_dialog.h"
#include "dialogs/value_dialogs.h"
#include "tui/menu.h"
#include "tui/scope_guards.h"

namespace px3 {
namespace {

// The channel window: black on light grey, double frame, like the panels.
constexpr std::uint8_t kPanelBackground = 15;
constexpr std::uint8_t kPanelForeground = 0;
constexpr Rect kChannelArea{39, 3, 79, 11};
// The field menu opens on this row whatever the row of the highlighted "OUI"; only its column
// follows that item.
constexpr int kFieldMenuRow = 8;
// Frequencies can be typed for the known types and for type 4, which takes
// the band of the last known type.
constexpr std::uint8_t kFirstTypeWithoutFrequencyEntry = 5;

void OpenChannelWindow(Window& window, const Rect& area) {
  window.Init(area.x1, area.y1, area.x2, area.y2,
              {.saveUnder = true, .framed = true, .doubleLine = true}, kPanelBackground,
              kPanelForeground);
}

// The line is cleared first, so a shorter text leaves no end of the previous one behind.
void WriteLineAt(Console& console, int line, std::string_view text) {
  console.GoToXY(1, line);
  console.ClearLine();
  console.Write(text);
}

std::vector<std::string> FieldMenuItems() {
  return {std::string("Fréquence émission"_cp), std::string("Fréquence réception"_cp),
          std::string("CTCSS émission"_cp),     std::string("CTCSS réception"_cp),
          std::string("Puissance d'émission"_cp), "Num. ouverte DTMF",
          "Shift quartz",                       "Scanning"};
}

}  // namespace

ChannelArea::ChannelArea(Console& console, EditorState& editor,
                                       RadioConfig& config, const int& currentChannel)
    : console_(console),
      editor_(editor),
      config_(config),
      currentChannel_(currentChannel),
      channelWindow_(console) {}

// The number is clamped so that the index stays inside the array: 0 gives channel 1, and 25 gives
// channel 18. The result refers to the record in the configuration, so writing through it changes
// the plan.
ChannelRecord& ChannelArea::Current() {
  const int n = std::clamp(currentChannel_, 1, kChannelCount);
  return config_.channelPlan.channels[static_cast<std::size_t>(n - 1)];
}

// Unlike Current(), a number outside the plan is not clamped but counts as an absent channel.
bool ChannelArea::ChannelPresent(int channel) const {
  if (channel < 1 || channel > kChannelCount) return false;
  return config_.channelPlan.channels[static_cast<std::size_t>(channel - 1)].present;
}

bool ChannelArea::ChannelPresenceAction(int item, Point at, Window& panel) {
  const bool present = item == 1;
  // The display's channel symbol and channelDigits follow at once, so they are
  // right whichever way the question is left.
  SetChannelPresence(config_, currentChannel_, present);
  ShowPresenceList(panel);
  if (!present) return true;
  OpenChannelWindow(channelWindow_, kChannelArea);
  // channelWindow_ is a member and would outlast this call; the guard ties its closing to the end
  // of the field menu. Until then ShowChannel finds it open and can redraw it.
  const ClosedAtExit closed(channelWindow_);
  ShowChannel();
  RunFieldMenu(at);
  return false;
}

void ChannelArea::ShowPresenceList(Window& panel) {
  if (!panel.isOpen()) return;
  OutputKept kept(console_);
  panel.MakeCurrent();
  for (int i = 1; i <= kChannelCount; ++i) {
    // The extra space below 10 keeps the column: "n° 9" and "n°10" are equally wide, so what
    // follows lines up.
    std::string line(i < 10 ? "Présence du canal n° "_cp : "Présence du canal n°"_cp);
    line += std::to_string(i) + " : " + YesNoText(ChannelPresent(i));
    WriteLineAt(console_, i, line);
  }
}

void ChannelArea::ShowChannel() {
  if (!channelWindow_.isOpen()) return;
  OutputKept kept(console_);
  channelWindow_.MakeCurrent();
  int line = 1;
  for (const std::string& text : ChannelLines(Current(), currentChannel_))
    WriteLineAt(console_, line++, text);
}

void ChannelArea::RunFieldMenu(Point oui) {
  OptionMenu menu(console_);
  menu.Init(oui.X - 17, kFieldMenuRow, FieldMenuItems(),
            [this, &menu](int item) { return FieldAction(item, menu.ItemPosition()); },
            MakeHelpAction(console_, help::kChannelFieldMenu), console_.palette().menuColours);
}

// Returns false for every item, so the field menu stays open for further changes.
bool ChannelArea::FieldAction(int item, Point at) {
  ChannelRecord& c = Current();
  // Type 4 still opens the frequency dialog; from type 5 on, items 1 and 2 do nothing and the menu
  // simply goes on.
  const bool frequencyEntry = config_.typeAndCode.radioType < kFirstTypeWithoutFrequencyEntry;
  switch (item) {
    case 1:
      if (frequencyEntry) EnterFrequency(at.X, at.Y, c.txHundredKHz, c.txRemainder, c.txTenHzWord);
      break;
    case 2:
      if (frequencyEntry) EnterFrequency(at.X, at.Y, c.rxHundredKHz, c.rxRemainder, c.rxTenHzWord);
      break;
    case 3: AskTone(at, c.txToneOn, c.txToneNumber); break;
    case 4: AskTone(at, c.rxToneOn, c.rxToneNumber); break;
    case 5: AskPower(at); break;
    case 6: AskFlag(at, c.openNumberingDtmf); break;
    case 7: AskFlag(at, c.shiftQuartz); break;
    case 8: AskFlag(at, c.scanning); break;
    default: break;
  }
  return false;
}

// The three references must belong to the same group, transmit or receive, of one record. They are
// written only after a valid entry, so a dialog that is left early changes nothing.
void ChannelArea::EnterFrequency(int x, int y, std::uint16_t& hundredKHz,
                                        std::uint16_t& remainder,
                                        std::optional<std::uint16_t>& tenHzWord) {
  const std::optional<ParsedFrequency> typed =
      AskFrequency(console_, editor_, config_.typeAndCode, x, y);
  if (!typed) return;
  hundredKHz = typed->hundredKHz;
  remainder = typed->remainder;
  // The kept word belongs to the frequency just replaced and must not stay beside the new one.
  tenHzWord.reset();
  ShowChannel();
}

void ChannelArea::AskTone(Point at, bool& toneOn, std::uint8_t& toneNumber) {
  SimpleMenu list(console_);
  list.Init(
      at.X + 3, at.Y + 2, YesNoItems(),
      [&](int choice) {
        // The switch is stored and shown before the number is asked for. "NON" leaves toneNumber
        // as it was, so the earlier number is still there if the tone is turned on again.
        toneOn = choice == 1;
        ShowChannel();
        if (toneOn) {
          const Point oui = list.ItemPosition();
          AskNumber(console_, editor_, oui.X - 5, oui.Y + 1, "Nouveau numéro"_cp, "0", "37",
                    toneNumber);
          ShowChannel();
        }
        return true;
      },
      console_.palette().menuColours);
}

void ChannelArea::AskPower(Point at) {
  OptionMenu list(console_);
  list.Init(
      at.X + 3, at.Y + 2, {"2,5 watts", "5   watts", "10  watts", "25  watts"},
      [this](int k) {
        // What is stored is the item number, not the watts: "10  watts" is the third item and
        // gives 3. Reordering the list would change the meaning of stored values.
        Current().power = static_cast<std::uint8_t>(k);
        ShowChannel();
        return true;
      },
      SingleTopicHelp(console_, help::kPowerMenu), console_.palette().menuColours);
}

void ChannelArea::AskFlag(Point at, bool& flag) {
  ApplyYesNo(AskYesNo(console_, at.X + 15, at.Y + 2), flag);
  ShowChannel();
}

}  // namespace px3

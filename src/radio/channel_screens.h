#pragma once
// The screens of the channel plan, under "Canaux" of the configuration menu:
// the presence list and the channel menu, the yes/no presence question of a
// channel, the channel window and its field menu.
#include <cstdint>
#include <functional>
#include <optional>

#include "image/radio_config.h"
#include "tui/console.h"
#include "tui/line_editor.h"
#include "tui/window.h"

namespace px3 {

// Told the highest present channel (0 when none) each time a channel's
// presence question closes, so that the display's channel symbol follows.
using ChannelSymbolSetter = std::function<void(int highestPresent)>;

class ChannelScreens {
 public:
  ChannelScreens(Console& console, EditorState& editor, RadioConfig& config,
                 ChannelSymbolSetter setChannelSymbol);

  // The whole "Canaux" item: the presence list beside the channel menu, until
  // Esc. (x, y) is the highlighted item of the configuration menu.
  void Run(int x, int y);

  // The channel menu's item action for channel k, (x, y) its highlighted
  // item: the presence question, then channelDigits and the channel symbol
  // from the highest present channel. Keeps the menu open.
  bool ChannelMenuAction(int k, Point item);

  // Rewrite the presence list and the channel window while they are open.
  void ShowPresenceList();
  void ShowChannel();

  // The frequency dialog at (x, y) into one frequency group of the current
  // channel; a valid entry replaces the group and drops its kept 10 Hz word.
  void EnterFrequency(int x, int y, std::uint16_t& hundredKHz, std::uint16_t& remainder,
                      std::optional<std::uint16_t>& tenHzWord);

  int currentChannel() const { return currentChannel_; }

 private:
  ChannelRecord& Current();
  bool PresenceAction(int item, Point oui);
  void RunFieldMenu(Point oui);
  bool FieldAction(int item, Point at);
  void AskTone(Point at, bool& toneOn, std::uint8_t& toneNumber);
  void AskPower(Point at);
  void AskFlag(Point at, bool& flag);
  void UpdateChannelSymbol();

  Console& console_;
  EditorState& editor_;
  RadioConfig& config_;
  ChannelSymbolSetter setChannelSymbol_;
  int currentChannel_ = 1;
  Window presenceWindow_;
  Window channelWindow_;
};

}  // namespace px3
